#pragma once
// A fresh trainer installation per test: a temporary program folder with a new
// database, the ODBC ini pointed at a temporary file, the real connection open,
// and every dialog, process and help request going to a scriptable double.

#include "PrintService.h"
#include "ScriptedServices.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

class TestEnv : public ScriptedServices {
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
    // The rows of a table in stored order, fields joined by "|", for comparing before and after.
    QStringList rowsOf(const QString& table) const;

    // Inserts `n` plain single-choice questions QId first..first+n-1 (category
    // 1, four options, the second correct) with one category row.
    void addChoiceQuestions(int first, int n, const QString& type = "S") const;
    // The configuration rows with the values a fresh installation ships.
    void addConfiguration() const;
    // Where the feedback window sends to, in the installation's settings file.
    void setFeedbackEndpoint(const QString& endpoint) const;

    ScriptedPrint& printer() const { return *m_print; }

private:
    QTemporaryDir m_dir;
    ScriptedPrint* m_print;
};
