#pragma once
// Another program holding the question bank: a connection of its own, on a
// thread of its own, takes a lock ("BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"; or a
// read transaction, "BEGIN" and a SELECT; or a write, "BEGIN IMMEDIATE" and an
// INSERT) and lets go after the time given, by rolling back or by committing.

#include "Database.h"
#include "Module1.h"
#include "TestBase.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <chrono>
#include <future>
#include <thread>

// The password the installation's settings hand to the driver.
inline QString BankPassword(const TestEnv& env)
{
    return QSettings(env.folder() + "/" + Module1::kSettingsFile, QSettings::IniFormat)
        .value("Database/Password")
        .toString();
}

class BankHolder {
public:
    BankHolder(const TestEnv& env, const QString& lock, std::chrono::seconds hold)
        : BankHolder(env, QStringList{lock}, hold)
    {
    }

    // Runs `take` in order, holds for `hold`, then runs `end` ("ROLLBACK" or "COMMIT").
    BankHolder(const TestEnv& env, const QStringList& take, std::chrono::milliseconds hold,
               const QString& end = QStringLiteral("ROLLBACK"))
    {
        std::promise<QString> locked;
        std::future<QString> taken = locked.get_future();
        m_thread = std::thread([this, locked = std::move(locked), take, hold, end, target = Module1::ConnectTarget(),
                                password = BankPassword(env)]() mutable {
            Connection other;
            try {
                other.Open("holder", target, password);
                for (const QString& statement : take)
                    other.Execute(statement);
            } catch (const DbError& e) {
                locked.set_value(e.description);
                return;
            }
            locked.set_value(QString());
            std::this_thread::sleep_for(hold);
            try {
                other.Execute(end);
            } catch (const DbError& e) {
                m_endFailure = e.description;
            }
        });
        m_failure = taken.get();
    }
    ~BankHolder() { join(); }
    BankHolder(const BankHolder&) = delete;
    BankHolder& operator=(const BankHolder&) = delete;

    // Why the lock could not be taken; empty once it is held.
    QString failure() const { return m_failure; }
    // Why the holder's last statement failed; empty when it went through. Read after join().
    QString endFailure() const { return m_endFailure; }
    // Waits until the holder has let go.
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
    QString m_failure;
    QString m_endFailure;
};
