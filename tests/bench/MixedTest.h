/*
 * Fills the test database with questions numbered from 1, cycling through the type codes, and
 * stores for each one its solution and an answer in the tables of its type. One flag per question
 * decides whether that answer is right; a wrong one usually misses in a single item, so the rows
 * stay almost as many as for a right one. All inserts share one batch, committed at the end.
 */
#pragma once
// A test of questions of all thirteen type codes with stored answers, two of
// three right, for the benchmarks.

#include "Module1.h"
#include "TestBase.h"

namespace MixedTest {

// The order decides which question gets which type: question 1 takes "M", question 12 "TW" and
// question 13 "S". The modulus in Build has to match the number of entries.
inline const char* const kTypes[] = {"S", "M", "TL", "SML", "SIM", "DT2", "DT1", "DT", "D", "F1", "F2", "HS", "TW"};

inline void Build(const TestEnv& env, int questions)
{
    Connection::Batch batch(Module1::gconDB);
    for (int c = 1; c <= 5; ++c)
        env.exec("INSERT INTO Categories (\"Index\", CatName) VALUES (?, ?)", {c, QString("Category %1").arg(c)});
    for (int q = 1; q <= questions; ++q) {
        const QString type = kTypes[q % 13];
        // 13 and 3 have no common factor, so within 39 questions each type comes up three times,
        // twice right and once wrong.
        const bool right = q % 3 != 0;
        env.exec("INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) "
                 "VALUES (?, 'A question', ?, 'B', 'NA', 'Because', ?)",
                 {q, type, q % 5 + 1});
        env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {q, q});
        if (type == "S" || type == "M") {
            // Option 2 is correct for both types, and option 3 as well for "M".
            for (int a = 1; a <= 4; ++a)
                env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (?, ?, 'x', ?)",
                         {q, a, a == 2 || (type == "M" && a == 3) ? 1 : 0});
            // A wrong answer picks option 1 in place of 2. An "M" question also gets option 3
            // below, so its wrong answer is half right.
            env.exec("INSERT INTO AnsSelected VALUES (?, ?)", {q, right ? 2 : 1});
            if (type == "M")
                env.exec("INSERT INTO AnsSelected VALUES (?, 3)", {q});
        } else if (type == "TL" || type == "SML") {
            env.exec(type == "TL" ? "INSERT INTO Testlet_ScmQus (Qid, NoofQus) VALUES (?, 3)"
                                  : "INSERT INTO Simlet_Mqus (Qid, Noofqus) VALUES (?, 3)",
                     {q});
            // A wrong answer scores 1, 1, 0 over the three sub-questions.
            for (int s = 1; s <= 3; ++s)
                env.exec(type == "TL" ? "INSERT INTO Testlet_ScsubQus (SubQid, Qid, score) VALUES (?, ?, ?)"
                                      : "INSERT INTO Simlet_SubQus (SubQid, Qid, Score) VALUES (?, ?, ?)",
                         {s, q, right || s < 3 ? 1 : 0});
        } else if (type == "SIM") {
            for (int i = 1; i <= 3; ++i)
                env.exec("INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdTyped) VALUES (?, ?, 'cmd', ?)",
                         {q, i, right || i < 3 ? 1 : 0});
        } else if (type == "DT2" || type == "D") {
            // Item i belongs to place i; a wrong answer leaves item 4 at 0.
            for (int i = 1; i <= 4; ++i)
                env.exec("INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, AnsCor, AnsSel) VALUES (?, ?, ?, 1, ?)",
                         {q, i, i, right || i < 4 ? i : 0});
        } else if (type == "DT1" || type == "DT") {
            // The solution runs backwards, 4, 3, 2, 1, so position and answer number differ; a
            // wrong answer has 0 in row 4, where 1 belongs.
            for (int i = 1; i <= 4; ++i)
                env.exec(QString("INSERT INTO %1 (QID, AnsSrNo, AnsCtlVisible, %2, AnsSel) VALUES (?, ?, 1, ?, ?)")
                             .arg(type == "DT" ? "dragdroptype" : "DragDropType1",
                                  type == "DT" ? "dispcoranssrno" : "Dispcoranssrno"),
                         {q, i, 5 - i, right || i < 4 ? 5 - i : 0});
        } else if (type == "F1" || type == "F2") {
            // The right entries differ from the stored answer in case, so they match only where
            // case is ignored.
            for (int i = 1; i <= 3; ++i)
                env.exec(QString("INSERT INTO %1 (QID, AnsSrNo, Answer, %2, AnsSel) VALUES (?, ?, 'vlan', 1, ?)")
                             .arg(type == "F1" ? "FillNBlankType1" : "FillNBlankType2",
                                  type == "F1" ? "AnsCtlVisible" : "CtlVisible"),
                         {q, i, right || i < 3 ? "VLAN" : "trunk"});
        } else if (type == "HS") {
            env.exec("INSERT INTO HsIconCoord (QID, CtlName, AnsCor) VALUES (?, 'Pichsicon', ?)", {q, right ? -1 : 0});
        } else if (type == "TW") {
            // The nodes are 11, 12 and 13; a wrong answer has no selection row for node 13.
            for (int i = 1; i <= 3; ++i) {
                env.exec("INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (?, ?, 'item', ?)",
                         {q, i, 10 + i});
                if (right || i < 3)
                    env.exec("INSERT INTO TvwAnsSelected VALUES (?, ?, ?)", {q, 10 + i, i});
            }
        }
    }
    batch.commit();
}

}  // namespace MixedTest
