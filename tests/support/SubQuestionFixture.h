#pragma once
// Questions made of numbered sub-questions (testlets, simlets) for the tests:
// writing them into the bank and reaching their controls and stored answers.

#include "ExamKit.h"
#include "SubQuestionPanel.h"
#include "TestBase.h"
#include "SimletQuestion.h"
#include "TestletQuestion.h"
#include "Twips.h"
#include "VbOptionButton.h"
#include "frmExam.h"

#include <QPushButton>
#include <QTest>

namespace SubQ {

struct Option {
    QString text;
    bool correct = false;
};

struct Sub {
    Sub(int id, const QString& type, const QList<Option>& options, const QString& name = QString())
        : id(id), type(type), options(options), name(name)
    {
    }
    int id;
    QString type;  // "S" or "M"
    QList<Option> options;
    QString name;  // "Sub-question <id>" when empty
};

inline QList<Option> Options(int n, const QList<int>& correct)
{
    QList<Option> out;
    for (int i = 1; i <= n; ++i)
        out << Option{QString("Option %1").arg(i), correct.contains(i)};
    return out;
}

// Where the rows of the sub-question panel stand after a build or a layout:
// the first `firstRowGap` below the text, the others 200 apart, options 240
// right of the heading and their texts 100 right of the options.
inline void CheckRows(const SubQuestionPanel& p, int firstRowGap)
{
    QCOMPARE(Twips::width(p.text), Twips::width(p.frame) - 2500);
    for (int row = 1; row <= p.RowCount(); ++row) {
        const int top =
            row == 1 ? Twips::bottom(p.text) + firstRowGap : Twips::bottom(p.answers(row - 1)) + 200;
        QCOMPARE(Twips::top(p.answers(row)), top);
        QCOMPARE(Twips::top(p.Option(row)), top);
        QCOMPARE(Twips::left(p.Option(row)), Twips::left(p.heading) + 240);
        QCOMPARE(Twips::left(p.answers(row)), Twips::left(p.heading) + 240 + 255 + 100);
        QCOMPARE(Twips::width(p.answers(row)), Twips::width(p.frame) - 2500);
    }
}

// `n` options of a long text each, the first correct.
inline QList<Option> LongOptions(int n)
{
    QList<Option> out;
    for (int i = 1; i <= n; ++i)
        out << Option{ExamKit::LongText(25), i == 1};
    return out;
}

// Question `qid` of type `type` ("TL" or "SML") with its main row stating
// `noOfQus` sub-questions, and `subs`, options numbered 1.. in the order given.
inline void AddSet(const TestEnv& env, const QString& type, int qid, const QVariant& noOfQus, const QList<Sub>& subs,
                   const QVariant& picture = QString("NA"), const QVariant& expln = QString("Because it is."))
{
    ExamKit::AddQuestion(env, qid, type, QString("Question %1").arg(qid), QString("NA"), expln);
    const bool testlet = type == "TL";
    if (noOfQus.isValid()) {
        if (testlet)
            env.exec("INSERT INTO Testlet_ScmQus VALUES (?, ?, ?, ?)",
                     {qid, QString("Scenario of question %1").arg(qid), noOfQus, picture});
        else
            env.exec("INSERT INTO Simlet_Mqus VALUES (?, ?, 'NA', ?)",
                     {qid, QString("Task of question %1").arg(qid), noOfQus});
    }
    for (const Sub& s : subs) {
        const QString name = s.name.isEmpty() ? QString("Sub-question %1").arg(s.id) : s.name;
        if (testlet)
            env.exec("INSERT INTO Testlet_ScsubQus VALUES (?, ?, ?, ?, 0)", {s.id, name, s.type, qid});
        else
            env.exec("INSERT INTO Simlet_SubQus VALUES (?, ?, ?, ?, 0)", {qid, s.id, name, s.type});
        for (int i = 0; i < s.options.size(); ++i)
            env.exec(QString("INSERT INTO ") + (testlet ? "Testlet_ScAns" : "Simlet_Ans") +
                         " (Qid, SubQid, AnsId, Answer, CorrectAns, AnsSel) VALUES (?, ?, ?, ?, ?, 0)",
                     {qid, s.id, i + 1, s.options[i].text, s.options[i].correct ? 1 : 0});
    }
}

inline const char* AnswerTable(const QString& type)
{
    return type == "TL" ? "Testlet_ScAns" : "Simlet_Ans";
}

inline const char* SubTable(const QString& type)
{
    return type == "TL" ? "Testlet_ScsubQus" : "Simlet_SubQus";
}

inline SubQuestionPanel& Panel(const frmExam& exam, const QString& type)
{
    if (type == "TL")
        return static_cast<TestletQuestion*>(exam.HandlerFor(type))->sub;
    return static_cast<SimletQuestion*>(exam.HandlerFor(type))->sub;
}

inline void Click(const frmExam& exam, const QString& type, int button)
{
    QTest::mouseClick(Panel(exam, type).buttons[button], Qt::LeftButton);
}

// Sets the rows of the sub-question on screen to exactly `rows`.
inline void Choose(const frmExam& exam, const QString& type, const QList<int>& rows)
{
    SubQuestionPanel& p = Panel(exam, type);
    for (int row = 1; row <= p.RowCount(); ++row) {
        if (p.IsChosen(row) != rows.contains(row))
            QTest::mouseClick(p.Option(row), Qt::LeftButton);
    }
}

// AnsIds stored as chosen (AnsSel = AnsId), ascending.
inline QList<int> Stored(const TestEnv& env, const QString& type, int qid, int sub)
{
    const QString ids = env.scalar(QString("SELECT group_concat(AnsId) FROM (SELECT AnsId FROM ") + AnswerTable(type) +
                                       " WHERE Qid = ? AND SubQid = ? AND AnsSel <> 0 AND AnsSel = AnsId ORDER BY AnsId)",
                                   {qid, sub})
                            .toString();
    QList<int> out;
    for (const QString& id : ids.split(',', Qt::SkipEmptyParts))
        out << id.toInt();
    return out;
}

inline int Score(const TestEnv& env, const QString& type, int qid, int sub)
{
    const char* column = type == "TL" ? "score" : "Score";
    return env.scalar(QString("SELECT ") + column + " FROM " + SubTable(type) + " WHERE Qid = ? AND SubQid = ?", {qid, sub})
        .toInt();
}

inline int Flag(const TestEnv& env, const char* column, int qid)
{
    return env.scalar(QString("SELECT ") + column + " FROM QuestIds WHERE QId = ?", {qid}).toInt();
}

}  // namespace SubQ
