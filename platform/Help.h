#pragma once
// Compiled help (.chm) shown in the suite's own help window. Every request goes
// through the installed service, so tests can see which file and topic opened.

#include <QString>
#include <QStringList>
#include <memory>

class HelpService {
public:
    virtual ~HelpService() = default;

    // Opens the help file at its default topic. A missing or unreadable file shows nothing.
    virtual void showContents(const QString& chmPath) = 0;
    // Opens the help file at one topic (a file name inside it, such as
    // "software_license_agreement.htm"). A missing file or topic shows nothing.
    virtual void showTopic(const QString& chmPath, const QString& topic) = 0;

    static HelpService& current();
    static void install(std::unique_ptr<HelpService> service);
};

// Test double: records each request as "contents:<path>" or "topic:<path>#<topic>".
class ScriptedHelp : public HelpService {
public:
    void showContents(const QString& chmPath) override { requests << "contents:" + chmPath; }
    void showTopic(const QString& chmPath, const QString& topic) override
    {
        requests << "topic:" + chmPath + "#" + topic;
    }
    QStringList requests;
};
