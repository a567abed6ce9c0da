/*
 * Builds a throwaway installation for one test and takes it down again. The constructor copies a
 * database and the settings into a temporary folder, points the process at them and can open the
 * connection; the remaining methods then work through that connection or the copied settings file.
 * The environment variable, program folder, globals and print service belong to the whole process,
 * so two TestEnv objects must follow one another and not overlap.
 */
#include "TestBase.h"

#include "Fonts.h"
#include "Module1.h"
#include "PasswordVerifier.h"
#include "PixelFrameStyle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <stdexcept>

namespace {

// The schema is built once per test process and copied for every test.
QString schemaTemplate()
{
    // Static, so the template outlives each test that copies it and is removed at process exit.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.path() + "/schema.mdb";
        QFile schema(TESSARO_SCHEMA_SQL);
        if (!schema.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the schema");
        // The build stores the verifier of the shipped settings' password in every database.
        const QSettings settings(QString(TESSARO_SOURCE_DIR) + "/data/settings/tessaro-user.conf",
                                 QSettings::IniFormat);
        const QByteArray verifier =
            PasswordVerifier::make(settings.value("Database/Password").toString()).toUtf8();
        QProcess sqlite;
        // -bail ends sqlite3 at the first failing statement with a nonzero exit code, so a broken
        // schema throws below.
        sqlite.start(TESSARO_SQLITE3, {"-bail", path});
        sqlite.write(schema.readAll());
        sqlite.write("\nINSERT INTO DatabasePassword (Verifier) VALUES ('" + verifier + "');\n");
        // sqlite3 reads statements until end of input; without this it would wait for more and the
        // 30-second limit would expire.
        sqlite.closeWriteChannel();
        if (!sqlite.waitForFinished(30000) || sqlite.exitCode() != 0)
            throw std::runtime_error("cannot build the schema: " + sqlite.readAllStandardError().toStdString());
    }
    return path;
}

void initProcess()
{
    // A test program creates many TestEnv objects, but these settings are made once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    Fonts::registerSubstitutes();
    PixelFrameStyle::install();
    setProgramTitle(Module1::kProgramTitle);
}

}  // namespace

TestEnv::TestEnv(Bank bank, bool openConnection)
{
    initProcess();
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");

    const QString source = bank == Bank::Sample
                               ? QString(TESSARO_SAMPLE_EXAM_DIR) + "/" + Module1::kDatabaseFile
                               : schemaTemplate();
    if (!QFile::copy(source, databasePath()))
        throw std::runtime_error("cannot copy the database from " + source.toStdString());
    // QFile::copy carries over the source's permissions, so a read-only source would give a
    // database that refuses writes.
    QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(QString(TESSARO_SOURCE_DIR) + "/data/settings/tessaro-user.conf",
                m_dir.path() + "/" + Module1::kSettingsFile);
    QDir(m_dir.path()).mkpath("results");
    QDir(m_dir.path()).mkpath("Simures");

    // Must come before RegisterDataSource, so that the data source is registered in the temporary
    // file.
    qputenv("ODBCINI", odbcIni().toLocal8Bit());
    Module1::SetProgramFolder(m_dir.path());
    Module1::ResetGlobals();

    auto print = std::make_unique<ScriptedPrint>();
    // PrintService takes ownership; this pointer lets printer() reach the double until the
    // destructor installs nullptr.
    m_print = print.get();
    PrintService::install(std::move(print));

    if (openConnection) {
        Module1::RegisterDataSource();
        Module1::OpenConnection();
    }
}

TestEnv::~TestEnv()
{
    // Forms go first, while the connection they may use is still there. The folder itself is
    // deleted after this body, when m_dir is destroyed.
    Forms::discardAll();
    settle();
    Module1::Shutdown();
    Module1::ResetGlobals();
    PrintService::install(nullptr);
}

QString TestEnv::databasePath() const
{
    return m_dir.path() + "/" + Module1::kDatabaseFile;
}

void TestEnv::exec(const QString& sql, const QVariantList& params) const
{
    Module1::gconDB.Execute(sql, params);
}

QVariant TestEnv::scalar(const QString& sql, const QVariantList& params) const
{
    return Module1::gconDB.Scalar(sql, params);
}

int TestEnv::count(const QString& table, const QString& where) const
{
    // Table and condition are pasted in as SQL text, so values in `where` need their own quoting.
    QString sql = "SELECT count(*) FROM " + table;
    if (!where.isEmpty())
        sql += " WHERE " + where;
    return scalar(sql).toInt();
}

QStringList TestEnv::rowsOf(const QString& table) const
{
    QStringList out;
    // Ordering by rowid keeps two snapshots comparable. A null field reads as an empty string, so
    // the two look alike.
    Recordset rs = Module1::gconDB.OpenRecordset("SELECT * FROM " + table + " ORDER BY rowid");
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.FieldCount(); ++i)
            fields << rs.Fields(i).toString();
        out << fields.join('|');
    }
    return out;
}

void TestEnv::addChoiceQuestions(int first, int n, const QString& type) const
{
    Connection::Batch batch(Module1::gconDB);
    // OR IGNORE lets a test call this again with another range, such as 1..5 and then 6..10.
    exec("INSERT OR IGNORE INTO Categories (\"Index\", CatName) VALUES (1, 'General')");
    for (int q = first; q < first + n; ++q) {
        exec("INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) "
             "VALUES (?, ?, ?, 'B', 'NA', ?, 1)",
             {q, QString("Question %1").arg(q), type, QString("Explanation %1").arg(q)});
        for (int a = 1; a <= 4; ++a)
            exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (?, ?, ?, ?)",
                 {q, a, QString("Option %1.%2").arg(q).arg(a), a == 2 ? 1 : 0});
    }
    // Reached only when every insert succeeded.
    batch.commit();
}

void TestEnv::addConfiguration() const
{
    // No column list is given, so the values must match the schema's columns in number and order.
    exec("INSERT INTO AdminConfig VALUES (1, 'G47-318', 'B', 60, 70, 1000, 90, 1, 1, 0, 1, 2, 3, 1, 1, 2)");
    exec("INSERT INTO AdminDef VALUES (1, 'G47-318', 'B', 60, 70, 1000, 90, 1, 1, 0, 1, 2, 3, 1, 1, 2)");
    exec("INSERT INTO user_font VALUES (11)");
}

void TestEnv::setFeedbackEndpoint(const QString& endpoint) const
{
    // Changes only this test's copy; the value is written to disk when `settings` is destroyed on
    // return.
    QSettings settings(m_dir.path() + "/" + Module1::kSettingsFile, QSettings::IniFormat);
    settings.setValue("Feedback/Endpoint", endpoint);
}
