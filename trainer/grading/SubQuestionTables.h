#pragma once
// Where a question made of numbered sub-questions (a testlet or a simlet)
// keeps its parts: the question's row with the number of sub-questions, one
// row per sub-question with its type and score, and one row per option with
// the candidate's choice. The names are fixed text, never input.

struct SubQuestionTables {
    const char* main;         // one row per question
    const char* count;        // its number of sub-questions
    const char* subs;         // one row per sub-question
    const char* subType;      // "S" single choice, "M" multiple choice
    const char* score;        // 1 when the sub-question is answered right
    const char* answers;      // one row per option: AnsId, Answer, CorrectAns, AnsSel
    const char* optionOrder;  // the order the options are shown in
};

inline constexpr SubQuestionTables kTestletTables{"Testlet_ScmQus", "NoofQus", "Testlet_ScsubQus", "subqtype",
                                                  "score",          "Testlet_ScAns", "AnsId"};
inline constexpr SubQuestionTables kSimletTables{"Simlet_Mqus", "Noofqus", "Simlet_SubQus", "SQtype",
                                                 "Score",       "Simlet_Ans", "rowid"};
