#pragma once
// A fresh console installation per test: a temporary root holding `Exam Bay`
// (the program folder with Tolv.conf) and QuorVane/TolvSetup (the database as
// the build ships it and an empty User folder), the user's settings in the
// root, and every dialog, process and help request going to a scriptable double.

#include "LinkService.h"
#include "ScriptedServices.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

class ConsoleEnv : public ScriptedServices {
public:
    ConsoleEnv();
    ~ConsoleEnv();
    ConsoleEnv(const ConsoleEnv&) = delete;
    ConsoleEnv& operator=(const ConsoleEnv&) = delete;

    QString root() const { return m_dir.path(); }
    QString examBay() const { return m_dir.path() + "/Exam Bay"; }
    QString dataFolder() const { return m_dir.path() + "/QuorVane/TolvSetup"; }
    QString settingsFile() const;  // the user's position store

    void exec(const QString& sql, const QVariantList& params = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;

    ScriptedLinks& links() const { return *m_links; }

    // An exam folder in `Exam Bay`: `programs` are executable files (a script
    // each, writing its own name to a marker file when run), `others` plain files.
    QString addExamFolder(const QString& name, const QStringList& programs = {"Installer", "uninst"},
                          const QStringList& others = {"Home.url"}) const;
    // A program file in `folder` that runs `script` (sh).
    static void writeScript(const QString& path, const QString& script);

private:
    QTemporaryDir m_dir;
    ScriptedLinks* m_links;
};
