// Show Ans and Reset on every question type and in both answer windows, on
// questions of the sample bank: turning Show Ans off gives the candidate's
// answer back, a change made while the answer showed stays (option by option
// in a multiple choice), Reset answered No keeps the candidate's answer,
// leaving with the answer shown stores it, and after the review grid the
// answer on screen and the Show Ans button agree.

#include "ExamKit.h"
#include "Forms.h"
#include "HotSpotQuestion.h"
#include "MatchingQuestion.h"
#include "MessageBox.h"
#include "Module1.h"
#include "OptionShuffle.h"
#include "PaintedFace.h"
#include "SimletQuestion.h"
#include "SimulationConsoleView.h"
#include "SubQuestionPanel.h"
#include "TestBase.h"
#include "TestletQuestion.h"
#include "TreeViewQuestion.h"
#include "Twips.h"
#include "DragDropTextQuestion.h"
#include "FillType1Question.h"
#include "FillType2Question.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmExam.h"
#include "frmReview.h"
#include "frmsimudragdrop.h"
#include "frmsimultor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

#include <algorithm>
#include <functional>

using namespace Module1;
using ExamKit::Mode;

namespace {

enum Scenario { OnOff, ChangeWhileShown, ResetNo, OnTwice, LeaveShown, ReviewClose };

// One question type as a candidate works it: what a step does, what the screen
// and the bank then hold, and what each scenario should end with.
struct Kit {
    std::function<void()> answer;     // a wrong part and a right part, at least one part left open
    std::function<void()> change;     // one part changed while the answer shows
    std::function<void()> on, onAgain, off, reset, leave, reviewAndClose;
    std::function<QStringList()> screen, stored;
    std::function<bool()> shownOn;    // the Show Ans button is white
    std::function<bool()> painted;    // ... and a person sees its state: the face in that colour
    std::function<QList<QWidget*>()> marks;  // what Show Ans colours (slots, boxes, answer texts)
    QStringList answered;             // the screen after `answer`
    QStringList changed;              // ... after `change` and Show Ans off
    QStringList afterReset;           // ... after Reset answered No
    QStringList storedShown;          // the bank after leaving with the answer shown
    QStringList storedAnswered;       // the bank after leaving with the candidate's answer on screen
};

// The pictures of the sample bank, which the bank names below the program
// folder: a question whose picture is missing says so in a box of its own.
void copyPictures(const TestEnv& env)
{
    for (const QString folder : {"Images", "testlets"}) {
        const QString from = QString(TESSARO_SAMPLE_EXAM_DIR) + "/" + folder;
        QDir().mkpath(env.folder() + "/" + folder);
        for (QDirIterator it(from, QDir::Files); it.hasNext();) {
            it.next();
            QFile::copy(it.filePath(), env.folder() + "/" + folder + "/" + it.fileName());
        }
    }
}

// A button that keeps its state in its colour shows it: its face is painted in
// that colour (a shaded style face turns white and button face alike).
bool paintedAsItsState(QPushButton* button)
{
    const QColor state = VbColor::toQColor(VbColor::backColor(button));
    return PaintedFace(button) == state;
}

// The parts a person sees in the colour of a shown answer.
int paintedShown(const QList<QWidget*>& parts)
{
    const QColor shown = VbColor::toQColor(VbColor::kLightGreen);
    return int(std::count_if(parts.begin(), parts.end(), [&](QWidget* w) { return PaintedFace(w) == shown; }));
}

QStringList column(const TestEnv& env, const QString& sql, int qid)
{
    return env.scalar("SELECT group_concat(v, ',') FROM (" + sql + ")", {qid}).toString().split(',', Qt::SkipEmptyParts);
}

QStringList chosenRows(const SubQuestionPanel& p)
{
    QStringList out;
    for (int row : p.ChosenRows())
        out << QString::number(row);
    return out;
}

QStringList rows(const QList<int>& list)
{
    QStringList out;
    for (int row : list)
        out << QString::number(row);
    return out;
}

VbLabel* labelWithText(const QList<VbLabel*>& labels, const QString& text)
{
    for (VbLabel* l : labels) {
        if (!l->isHidden() && l->Caption().trimmed() == text)
            return l;
    }
    return nullptr;
}

void typeInto(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The exam window's Show Ans, Reset and Next for a question of the exam window.
void examButtons(Kit& k, frmExam& exam, TestEnv& env)
{
    k.on = [&exam] {
        QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbButtonFace);
        QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    };
    k.off = [&exam] {
        QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbWhite);
        QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    };
    // The type asked to show while it already shows, as a stray colour change once made it.
    k.onAgain = [&exam] { exam.HandlerFor(exam.strQuestType)->ShowAnswer(); };
    k.reset = [&exam, &env] {
        env.msgs().answers = {vbNo};
        QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
        QCOMPARE(env.msgs().shown.size(), 1);
        QCOMPARE(env.msgs().shown.first().prompt, QString("Do you want to reset the answers"));
    };
    // The only question of the test: Next stores it and shows it again.
    k.leave = [&exam] { QTest::mouseClick(exam.cmdnext, Qt::LeftButton); };
    k.shownOn = [&exam] { return VbColor::backColor(exam.cmdShowAns) == VbColor::vbWhite; };
    k.painted = [&exam] { return paintedAsItsState(exam.cmdShowAns); };
    // The review grid opened and closed again: the question stays on screen, saved.
    k.reviewAndClose = [&exam, &env] {
        env.modal().scripts["frmReview"] = [](VbForm& f) {
            QTest::mouseClick(static_cast<frmReview&>(f).cmdClose, Qt::LeftButton);
        };
        QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
        QCOMPARE(env.modal().shown, QStringList{"frmReview"});
        TestEnv::settle();
    };
}

frmExam& openOnly(TestEnv& env, int qid)
{
    env.exec("DELETE FROM Questions WHERE QId <> ?", {qid});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    exam.show();
    TestEnv::settle();
    return exam;
}

void choiceKit(Kit& k, TestEnv& env, const QString& type)
{
    frmExam& exam = openOnly(env, type == "S" ? 1 : 11);
    examButtons(k, exam, env);
    const auto click = [&exam](int row) { QTest::mouseClick(exam.lblAnswers(row), Qt::LeftButton); };
    k.screen = [&exam] { return rows(ExamKit::ChosenRows(exam)); };
    k.stored = [&env, type] {
        return column(env, "SELECT Answer AS v FROM AnsSelected WHERE QId = ? ORDER BY Answer", type == "S" ? 1 : 11);
    };
    k.marks = [&exam] {
        QList<QWidget*> out;
        for (int row = 1; row <= exam.intAnsLbls; ++row)
            out << exam.lblAnswers(row);
        return out;
    };
    if (type == "S") {  // option 1 is right
        k.answer = [click] { click(2); };
        k.change = [click] { click(3); };
        k.answered = k.afterReset = {"2"};
        k.changed = {"3"};
        k.storedShown = {"1"};
        k.storedAnswered = {"2"};
    } else {  // options 2 and 3 are right; the candidate's ticks stay beside the shown ones
        k.answer = [click] { click(1), click(2); };
        // Option 4 ticked while shown keeps its tick; option 3, shown and left
        // alone, goes back to the candidate's: unticked.
        k.change = [click] { click(4); };
        k.answered = k.afterReset = {"1", "2"};
        k.changed = {"1", "2", "4"};
        k.storedShown = {"1", "2", "3"};
        k.storedAnswered = {"1", "2"};
    }
}

// A multiple choice whose options 1 and 2 are right, answered 3 and 4; while
// the answer shows (1 and 2 ticked beside them) the candidate unticks 2. Off:
// 2 stays unticked as the candidate left it, every other option is as the
// candidate had it, so 3 and 4 ticked and 1 not.
void ticksThreeAndFourKit(Kit& k, TestEnv& env)
{
    env.exec("UPDATE Answers SET CorrectAns = CASE WHEN \"Index\" IN (1, 2) THEN 1 ELSE 0 END WHERE QId = 11");
    choiceKit(k, env, "M");
    frmExam& exam = Forms::get<frmExam>();
    const auto click = [&exam](int row) { QTest::mouseClick(exam.lblAnswers(row), Qt::LeftButton); };
    // Through the box itself, as a person presses it.
    k.answer = [&exam, click] { click(3), QTest::mouseClick(exam.chkAnswer(4), Qt::LeftButton); };
    k.change = [&exam] { QTest::mouseClick(exam.chkAnswer(2), Qt::LeftButton); };
    k.answered = k.afterReset = k.storedAnswered = {"3", "4"};
    k.changed = {"3", "4"};
    k.storedShown = {"1", "2", "3", "4"};
}

void dragDropTextKit(Kit& k, TestEnv& env)
{
    // Blanks for 443, 53 and 22; 23 is offered too.
    frmExam& exam = openOnly(env, 172);
    examButtons(k, exam, env);
    auto& h = *static_cast<DragDropTextQuestion*>(exam.HandlerFor("DT"));
    const auto drop = [&exam, &h](int slot, const QString& option) {
        VbLabel* label = labelWithText(exam.lblselectans, option);
        QVERIFY(label);
        h.lblsetanswer_DragDrop(slot, label);
    };
    k.answer = [drop] { drop(0, "23"), drop(1, "53"); };
    k.change = [drop] { drop(2, "22"); };
    k.screen = [&exam] {
        return QStringList{exam.lblsetanswer(0)->Caption(), exam.lblsetanswer(1)->Caption(),
                           exam.lblsetanswer(2)->Caption()};
    };
    k.stored = [&env] {
        return column(env, "SELECT AnsSel AS v FROM dragdroptype WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY AnsSrNo",
                      172);
    };
    k.marks = [&exam] {
        return QList<QWidget*>{exam.lblsetanswer(0), exam.lblsetanswer(1), exam.lblsetanswer(2)};
    };
    k.answered = k.afterReset = {"23", "53", "PlaceHolder"};
    k.changed = {"23", "53", "22"};
    k.storedShown = {"1", "2", "3", "0"};
    k.storedAnswered = {"4", "2", "0", "0"};
}

void matchingKit(Kit& k, TestEnv& env)
{
    // Slots TCP 22, TCP 443 and UDP 53 for SSH, HTTPS and DNS; Telnet matches none.
    frmExam& exam = openOnly(env, 181);
    examButtons(k, exam, env);
    auto& h = *static_cast<MatchingQuestion*>(exam.HandlerFor("DT2"));
    const auto drop = [&exam, &h](int slot, const QString& item) {
        VbLabel* label = labelWithText(exam.lbldragtypequsoption, item);
        QVERIFY(label);
        h.lbldragtype2ansoption_DragDrop(slot, label);
    };
    k.answer = [drop] { drop(0, "Telnet"), drop(1, "HTTPS"); };
    k.change = [drop] { drop(2, "DNS"); };
    k.screen = [&exam] {
        QStringList out;
        for (int i = 0; i < 3; ++i)
            out << exam.lbldragtype2ansoption[i]->Caption();
        return out;
    };
    k.stored = [&env] { return column(env, "SELECT AnsSel AS v FROM DragNDrop WHERE QId = ? ORDER BY AnsSrNo", 181); };
    k.marks = [&exam] {
        return QList<QWidget*>{exam.lbldragtype2ansoption[0], exam.lbldragtype2ansoption[1],
                               exam.lbldragtype2ansoption[2]};
    };
    k.answered = k.afterReset = {"Telnet", "HTTPS", "UDP 53"};
    k.changed = {"Telnet", "HTTPS", "DNS"};
    k.storedShown = {"1", "2", "3", "0"};
    k.storedAnswered = {"4", "2", "0", "0"};
}

void fillKit(Kit& k, TestEnv& env, const QString& type)
{
    frmExam& exam = openOnly(env, type == "F1" ? 192 : 195);
    examButtons(k, exam, env);
    QList<QLineEdit*> boxes;
    if (type == "F1") {  // the prefix lengths 8, 12 and 16
        auto& h = *static_cast<FillType1Question*>(exam.HandlerFor("F1"));
        for (int i = 0; i < 3; ++i)
            boxes << h.txtfillans(i);
    } else {  // Application, Transport, Internet, Link
        auto& h = *static_cast<FillType2Question*>(exam.HandlerFor("F2"));
        boxes = h.txtfilltype2.mid(0, 4);
    }
    k.answer = [boxes, type] { typeInto(boxes[0], "24"), typeInto(boxes[1], type == "F1" ? "12" : "Transport"); };
    k.change = [boxes] { typeInto(boxes.last(), "Network"); };
    k.screen = [boxes] {
        QStringList out;
        for (QLineEdit* b : boxes)
            out << b->text();
        return out;
    };
    k.marks = [boxes] { return QList<QWidget*>(boxes.begin(), boxes.end()); };
    const int qid = type == "F1" ? 192 : 195;
    const QString table = type == "F1" ? "FillNBlankType1" : "FillNBlankType2";
    k.stored = [&env, qid, table] {
        QStringList out;
        for (int n = 1; n <= (table == "FillNBlankType1" ? 3 : 4); ++n)
            out << env.scalar("SELECT AnsSel FROM " + table + " WHERE QID = ? AND AnsSrNo = ?", {qid, n}).toString();
        return out;
    };
    if (type == "F1") {
        k.answered = k.afterReset = k.storedAnswered = {"24", "12", ""};
        k.changed = {"24", "12", "Network"};
        k.storedShown = {"8", "12", "16"};
    } else {
        k.answered = k.afterReset = k.storedAnswered = {"24", "Transport", "", ""};
        k.changed = {"24", "Transport", "", "Network"};
        k.storedShown = {"Application", "Transport", "Internet", "Link"};
    }
}

QStringList marker(const HotSpotQuestion& h)
{
    if (h.Pichsicon->isHidden())
        return {"no marker"};
    return {QString("%1,%2").arg(Twips::left(h.Pichsicon)).arg(Twips::top(h.Pichsicon))};
}

QStringList storedMarker(const TestEnv& env, int qid)
{
    if (env.count("HsIconCoord", QString("QID = %1").arg(qid)) == 0)
        return {"no marker"};
    return {env.scalar("SELECT CAST(CtlLeft AS INTEGER) || ',' || CAST(CtlTop AS INTEGER) FROM HsIconCoord WHERE QID = ?", {qid}).toString()};
}

void hotSpotKit(Kit& k, TestEnv& env)
{
    // The correct area starts at 3600, 1680.
    frmExam& exam = openOnly(env, 201);
    examButtons(k, exam, env);
    auto& h = *static_cast<HotSpotQuestion*>(exam.HandlerFor("HS"));
    k.answer = [&h] { h.Pichstype_MouseDown(Qt::LeftButton, 990, 495); };
    k.change = [&h] { h.Pichstype_MouseDown(Qt::RightButton, 1995, 900); };
    k.screen = [&h] { return marker(h); };
    k.stored = [&env] { return storedMarker(env, 201); };
    k.answered = k.afterReset = k.storedAnswered = {"990,495"};
    k.changed = {"1995,900"};
    k.storedShown = {"3600,1680"};
}

QStringList placed(const TreeViewQuestion& h)
{
    QStringList out;
    for (const QString& key : h.NodeKeys()) {
        if (key.contains("CH"))
            out << key;
    }
    std::sort(out.begin(), out.end());
    return out;
}

QStringList storedPlacement(const TestEnv& env, int qid)
{
    QStringList out = column(env, "SELECT 'P' || LinkNodeid || 'CH' || AnsId AS v FROM TvwAnsSelected WHERE Qid = ?", qid);
    std::sort(out.begin(), out.end());
    return out;
}

void place(TreeViewQuestion& h, const QString& subNode, int ansId)
{
    h.TvwQuestion_NodeClick(h.Node(subNode));
    h.lstanswer->setCurrentRow(h.FindTreeAnsIndex(ansId));
    QTest::mouseClick(h.cmdtreeadd, Qt::LeftButton);
}

void unplace(TreeViewQuestion& h, const QString& key)
{
    h.TvwQuestion_NodeClick(h.Node(key));
    QTest::mouseClick(h.cmdtreeremove, Qt::LeftButton);
}

void treeViewKit(Kit& k, TestEnv& env)
{
    // Hub (1) and Repeater (2) belong under Layer 1 (P11), Switch (3) and Bridge (4)
    // under Layer 2 (P12), Router (5) under Layer 3 (P13).
    frmExam& exam = openOnly(env, 204);
    examButtons(k, exam, env);
    auto& h = *static_cast<TreeViewQuestion*>(exam.HandlerFor("TW"));
    k.answer = [&h] { place(h, "P12", 1), place(h, "P13", 5); };
    // Shown: the Router taken out, the Switch put under Layer 3.
    k.change = [&h] { unplace(h, "P13CH5"), place(h, "P13", 3); };
    k.screen = [&h] { return placed(h); };
    k.stored = [&env] { return storedPlacement(env, 204); };
    k.answered = k.afterReset = k.storedAnswered = {"P12CH1", "P13CH5"};
    k.changed = {"P12CH1", "P13CH3"};
    k.storedShown = {"P11CH1", "P11CH2", "P12CH3", "P12CH4", "P13CH5"};
}

// `multiple`: the multiple-choice sub-question (sub-question 3 of the testlet,
// 2 of the simlet; options 1 and 2 right), answered 3 and 4 with 2 unticked
// while shown, as in ticksThreeAndFourKit; else sub-question 1, which takes
// option 1 alone.
template <typename Handler>
void subQuestionKit(Kit& k, TestEnv& env, const QString& type, bool multiple = false)
{
    const int qid = type == "TL" ? 151 : 161;
    const int subQid = !multiple ? 1 : type == "TL" ? 3 : 2;
    frmExam& exam = openOnly(env, qid);
    examButtons(k, exam, env);
    SubQuestionPanel& p = static_cast<Handler*>(exam.HandlerFor(type))->sub;
    if (multiple) {
        QTest::mouseClick(p.buttons[subQid], Qt::LeftButton);
        QCOMPARE(p.Current().type, QString("M"));
    }
    const auto click = [&p](int row) { p.Option(row)->click(); };
    k.screen = [&p] { return chosenRows(p); };
    const QString table = type == "TL" ? "Testlet_ScAns" : "Simlet_Ans";
    k.stored = [&env, table, qid, subQid] {
        return column(env,
                      "SELECT AnsId AS v FROM " + table + " WHERE Qid = ? AND SubQid = " + QString::number(subQid) +
                          " AND AnsSel <> 0 ORDER BY AnsId",
                      qid);
    };
    k.marks = [&p] {
        QList<QWidget*> out;
        for (int row = 1; row <= p.RowCount(); ++row)
            out << p.answers(row);
        return out;
    };
    if (multiple) {
        k.answer = [click] { click(3), click(4); };
        k.change = [click] { click(2); };
        k.answered = k.afterReset = k.storedAnswered = {"3", "4"};
        k.changed = {"3", "4"};
        k.storedShown = {"1", "2"};
    } else {
        k.answer = [click] { click(2); };
        k.change = [click] { click(3); };
        k.answered = k.afterReset = k.storedAnswered = {"2"};
        k.changed = {"3"};
        k.storedShown = {"1"};
    }
}

void pictureWindowKit(Kit& k, TestEnv& env)
{
    // Slot 1 takes Switch, slot 2 Router; Hub and Modem belong nowhere.
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Attempted, Incorrect) VALUES (1, 221, 0, 0)");
    gintCurQId = 221;
    frmsimudragdrop& w = Forms::get<frmsimudragdrop>();
    Forms::show(w);
    TestEnv::settle();
    const auto drop = [&w](int slot, const QString& option) {
        VbLabel* label = labelWithText(w.lblansoption, option);
        QVERIFY(label);
        w.lblsetans_DragDrop(slot, label);
    };
    k.answer = [drop] { drop(0, "Hub"), drop(1, "Router"); };
    k.change = [drop] { drop(0, "Modem"); };
    k.on = [&w] { QTest::mouseClick(w.cmdShowAns, Qt::LeftButton); };
    k.onAgain = [&w] { w.ShowAnswer(); };
    k.off = k.on;
    // This window's Reset asks nothing: the answer shown goes first, then the slots are emptied.
    k.reset = [&w] { QTest::mouseClick(w.cmdreset, Qt::LeftButton); };
    k.leave = [&w] { QTest::mouseClick(w.cmdsaveandclose, Qt::LeftButton); };
    k.shownOn = [&w] { return VbColor::backColor(w.cmdShowAns) == VbColor::vbWhite; };
    k.painted = [&w] { return paintedAsItsState(w.cmdShowAns); };
    k.screen = [&w] { return QStringList{w.lblsetans[0]->Caption(), w.lblsetans[1]->Caption()}; };
    k.stored = [&env] {
        return column(env, "SELECT AnsSel AS v FROM DragDropType1 WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY AnsSrNo",
                      221);
    };
    k.answered = {"Hub", "Router"};
    k.changed = {"Modem", "Router"};
    k.afterReset = {"PlaceHolder", "PlaceHolder"};
    k.storedShown = {"1", "2", "0", "0"};
    k.storedAnswered = {"0", "0", "0", "0"};
}

void simulatorKit(Kit& k, TestEnv& env)
{
    // R1: enable, configure terminal, hostname Branch1, enable secret Tr41ner.
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Attempted, Incorrect) VALUES (1, 211, 0, 0)");
    gintCurQId = 211;
    frmsimultor& w = Forms::get<frmsimultor>();
    Forms::show(w);
    TestEnv::settle();
    k.answer = [&w] {
        for (const QString& line : {QString(), QString("en"), QString("conf t")}) {
            QTest::keyClicks(w.txtsimuconsole, line);
            QTest::keyClick(w.txtsimuconsole, Qt::Key_Return);
        }
    };
    k.on = [&w] { QTest::mouseClick(w.cmdShowAns, Qt::LeftButton); };
    k.onAgain = [&w] { w.SetShowAnswer(true); };
    k.off = k.on;
    k.reset = [&w, &env] {
        env.msgs().answers = {vbNo};
        QTest::mouseClick(w.cmdreset, Qt::LeftButton);
        QCOMPARE(env.msgs().shown.size(), 1);
    };
    k.leave = [&w] { QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton); };
    k.shownOn = [&w] { return w.ShowAnswerOn(); };
    k.painted = [&w] { return paintedAsItsState(w.cmdShowAns); };
    // The console is what the candidate answers in; the correct commands show beside it.
    k.screen = [&w] {
        return QStringList{w.txtsimuconsole->isHidden() ? "console hidden" : "console", w.txtsimuconsole->Transcript()};
    };
    k.stored = [&env] {
        return column(env,
                      "SELECT \"Index\" AS v FROM Simulator_commands WHERE QId = ? AND CmdTyped = 1 ORDER BY \"Index\"",
                      211);
    };
    // Filled in once answered: the transcript is the console's own text.
    k.storedShown = k.storedAnswered = {"1", "2"};
}

}  // namespace

class TestShowAnswer : public QObject {
    Q_OBJECT
private slots:
    void init() { OptionShuffle::SetSeedClock([] { return std::uint64_t(4242); }); }

    void everyType_data();
    void everyType();
    void nothingToShow_data();
    void nothingToShow();
};

void TestShowAnswer::everyType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("scenario");
    const QList<QPair<Scenario, const char*>> scenarios = {
        {OnOff, "answer, on, off"},
        {ChangeWhileShown, "answer, on, change, off"},
        {ResetNo, "answer, on, Reset, No"},
        {OnTwice, "answer, on, on, off"},
        {LeaveShown, "answer, on, Next"},
        {ReviewClose, "answer, on, Review, Close"},
    };
    // "M 3+4", "TL M", "SML M": a multiple choice answered 3 and 4 while 1 and 2 are right.
    for (const char* type : {"S", "M", "M 3+4", "DT", "DT2", "F1", "F2", "HS", "TW", "TL", "TL M", "SML", "SML M",
                             "DT1", "SIM"}) {
        for (const auto& [scenario, name] : scenarios) {
            // The router console is hidden while the correct commands show: nothing can change there.
            if (QString(type) == "SIM" && scenario == ChangeWhileShown)
                continue;
            // The answer windows have no Review button; the hot spot's marker and the
            // tree's nodes show the answer by place, not by colour.
            if (scenario == ReviewClose && QStringList{"HS", "TW", "DT1", "SIM"}.contains(type))
                continue;
            QTest::addRow("%s: %s", type, name) << QString(type) << int(scenario);
        }
    }
}

void TestShowAnswer::everyType()
{
    QFETCH(QString, type);
    QFETCH(int, scenario);
    TestEnv env(TestEnv::Bank::Sample);
    copyPictures(env);
    Kit k;
    if (type == "S" || type == "M")
        choiceKit(k, env, type);
    else if (type == "M 3+4")
        ticksThreeAndFourKit(k, env);
    else if (type == "DT")
        dragDropTextKit(k, env);
    else if (type == "DT2")
        matchingKit(k, env);
    else if (type == "F1" || type == "F2")
        fillKit(k, env, type);
    else if (type == "HS")
        hotSpotKit(k, env);
    else if (type == "TW")
        treeViewKit(k, env);
    else if (type.startsWith("TL"))
        subQuestionKit<TestletQuestion>(k, env, "TL", type.endsWith(" M"));
    else if (type.startsWith("SML"))
        subQuestionKit<SimletQuestion>(k, env, "SML", type.endsWith(" M"));
    else if (type == "DT1")
        pictureWindowKit(k, env);
    else
        simulatorKit(k, env);
    if (QTest::currentTestFailed())
        return;

    k.answer();
    if (type == "SIM")
        k.answered = k.changed = k.afterReset = k.screen();
    QCOMPARE(k.screen(), k.answered);
    k.on();
    QVERIFY(k.shownOn());
    QVERIFY(k.painted());
    QVERIFY(k.screen() != k.answered || type == "SIM");

    switch (Scenario(scenario)) {
    case OnOff:
        k.off();
        QCOMPARE(k.screen(), k.answered);
        break;
    case ChangeWhileShown:
        k.change();
        k.off();
        QCOMPARE(k.screen(), k.changed);
        break;
    case ResetNo:
        k.reset();
        QCOMPARE(k.screen(), k.afterReset);
        QVERIFY(!k.shownOn());
        QVERIFY(k.painted());
        // What shows is what is stored: not the correct answer.
        k.leave();
        QCOMPARE(k.stored(), k.storedAnswered);
        return;
    case OnTwice:
        k.onAgain();
        k.off();
        QCOMPARE(k.screen(), k.answered);
        break;
    case LeaveShown:
        k.leave();
        QCOMPARE(k.stored(), k.storedShown);
        return;
    case ReviewClose: {
        QVERIFY(paintedShown(k.marks()) > 0);
        k.reviewAndClose();
        // Saved as it showed; from now on that is the candidate's answer, and
        // nothing on screen looks like a shown answer while the button is off.
        QCOMPARE(k.stored(), k.storedShown);
        QVERIFY(!k.shownOn());
        QVERIFY(k.painted());
        QCOMPARE(paintedShown(k.marks()), 0);
        const QStringList kept = k.screen();
        // Show Ans works again, in step with its button.
        k.on();
        QVERIFY(k.shownOn());
        QVERIFY(paintedShown(k.marks()) > 0);
        k.off();
        QCOMPARE(paintedShown(k.marks()), 0);
        QCOMPARE(k.screen(), kept);
        break;
    }
    }
    QVERIFY(!k.shownOn());
    QVERIFY(k.painted());
}

void TestShowAnswer::nothingToShow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("onceAnswered");  // the bank loses the rows while the question is on screen
    QTest::newRow("hot spot without an Image row")
        << "HS" << "DELETE FROM ImgCoord WHERE QID = 201 AND CtlType = 'Image'" << false;
    QTest::newRow("tree view whose NodeAns rows are gone once answered")
        << "TW" << "DELETE FROM NodeAns WHERE Qid = 204" << true;
    QTest::newRow("tree view whose NodeAns rows name no sub-node")
        << "TW" << "UPDATE NodeAns SET LinkNodeid = 99 WHERE Qid = 204" << false;
    QTest::newRow("drag into text without a correct option for any slot")
        << "DT" << "UPDATE dragdroptype SET dispcoranssrno = 0 WHERE QID = 172" << false;
    QTest::newRow("testlet sub-question without a correct option")
        << "TL" << "UPDATE Testlet_ScAns SET CorrectAns = 0 WHERE Qid = 151 AND SubQid = 1" << false;
}

void TestShowAnswer::nothingToShow()
{
    QFETCH(QString, type);
    QFETCH(QString, fault);
    QFETCH(bool, onceAnswered);
    TestEnv env(TestEnv::Bank::Sample);
    copyPictures(env);
    if (!onceAnswered)
        env.exec(fault);
    Kit k;
    if (type == "HS")
        hotSpotKit(k, env);
    else if (type == "TW")
        treeViewKit(k, env);
    else if (type == "DT")
        dragDropTextKit(k, env);
    else
        subQuestionKit<TestletQuestion>(k, env, type);
    k.answer();
    if (onceAnswered)
        env.exec(fault);
    k.on();
    QCOMPARE(k.screen(), k.answered);
    k.off();
    QCOMPARE(k.screen(), k.answered);
    QVERIFY(!k.shownOn());
    // Left while Show Ans is on: with nothing shown, the candidate's answer is stored.
    k.on();
    k.leave();
    QCOMPARE(k.stored(), k.storedAnswered);
}

QTEST_MAIN(TestShowAnswer)
#include "tst_show_answer.moc"
