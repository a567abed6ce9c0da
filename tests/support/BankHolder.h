#pragma once
// Another program holding the question bank: a connection of its own, on a
// thread of its own, takes a lock ("BEGIN EXCLUSIVE", "BEGIN IMMEDIATE") and
// lets go after the time given.

#include "Database.h"
#include "Module1.h"
#include "TestBase.h"

#include <QSettings>
#include <QString>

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
    {
        std::promise<QString> locked;
        std::future<QString> taken = locked.get_future();
        m_thread = std::thread([locked = std::move(locked), lock, hold, target = Module1::ConnectTarget(),
                                password = BankPassword(env)]() mutable {
            Connection other;
            try {
                other.Open("holder", target, password);
                other.Execute(lock);
            } catch (const DbError& e) {
                locked.set_value(e.description);
                return;
            }
            locked.set_value(QString());
            std::this_thread::sleep_for(hold);
            other.Execute("ROLLBACK");
        });
        m_failure = taken.get();
    }
    ~BankHolder() { join(); }
    BankHolder(const BankHolder&) = delete;
    BankHolder& operator=(const BankHolder&) = delete;

    // Why the lock could not be taken; empty once it is held.
    QString failure() const { return m_failure; }
    // Waits until the holder has let go.
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
    QString m_failure;
};
