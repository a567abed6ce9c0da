#pragma once
// A fresh trainer installation per test: a temporary program folder with a new
// database, the ODBC ini pointed at a temporary file, the real connection open,
// and every dialog, process and help request going to a scriptable double.

#include "Forms.h"
#include "Help.h"
#include "MessageBox.h"
#include "PrintService.h"
#include "Processes.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

class TestEnv {
public:
    enum class Bank {
        Empty,   // the schema and nothing else
        Sample,  // the sample exam's database as the build ships it
    };

    explicit TestEnv(Bank bank = Bank::Empty, bool openConnection = true);
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString folder() const { return m_dir.path(); }
    QString odbcIni() const { return m_dir.path() + "/odbc.ini"; }
    QString databasePath() const;

    // Statements through the trainer's own connection.
    void exec(const QString& sql, const QVariantList& params = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    int count(const QString& table, const QString& where = QString()) const;

    // Inserts `n` plain single-choice questions QId first..first+n-1 (category
    // 1, four options, the second correct) with one category row.
    void addChoiceQuestions(int first, int n, const QString& type = "S") const;
    // The configuration rows with the values a fresh installation ships.
    void addConfiguration() const;

    ScriptedMessageBoxes& msgs() const { return *m_msgs; }
    ScriptedProcesses& processes() const { return *m_processes; }
    ScriptedHelp& help() const { return *m_help; }
    ScriptedModal& modal() const { return *m_modal; }
    ScriptedPrint& printer() const { return *m_print; }

    // Lets deferred deletions and queued events run.
    static void settle();

private:
    QTemporaryDir m_dir;
    ScriptedMessageBoxes* m_msgs;
    ScriptedProcesses* m_processes;
    ScriptedHelp* m_help;
    ScriptedModal* m_modal;
    ScriptedPrint* m_print;
};
