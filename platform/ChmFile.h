#pragma once
// Read access to a compiled help file (.chm): its files, its title, its default
// topic and its table of contents. Paths inside the file are written with or
// without the leading slash ("/topic.htm" and "topic.htm" name the same file).

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct chmFile;

// One entry of the table of contents. `local` is the topic as the contents
// name it (such as "topic.htm" or "topic.htm#part"); empty for a heading.
struct ChmTopic {
    QString name;
    QString local;
    std::vector<ChmTopic> children;
};

class ChmFile {
public:
    ChmFile();
    explicit ChmFile(const QString& path);
    ~ChmFile();
    ChmFile(ChmFile&&) noexcept;
    ChmFile& operator=(ChmFile&&) noexcept;
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // Loads the help reader library, which open() needs; false, with the
    // loader's reason in `error`, while it cannot be loaded.
    static bool LibraryReady(QString& error);

    // Closes any file open before. False, and closed, when `path` is missing or
    // is not a compiled help file, or the library cannot be loaded.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    QString fileName() const { return m_fileName; }

    bool contains(const QString& path) const;
    // The bytes of one file; nothing when it is missing or cannot be read whole.
    std::optional<QByteArray> read(const QString& path) const;

    // The title the help project gave; empty when it gave none.
    QString title() const { return m_system.title; }
    // The topic to open first, without the leading slash: the project's default
    // topic when the file holds it, else the first topic of the contents that
    // the file holds; empty when there is neither.
    QString defaultTopic() const;
    std::vector<ChmTopic> contents() const;

    // Reads a sitemap (.hhc): nested <UL> lists whose <LI> items each carry an
    // <OBJECT type="text/sitemap"> with "Name" and "Local" params.
    static std::vector<ChmTopic> parseSitemap(const QByteArray& html);

    // "topic.htm" -> "/topic.htm"; an empty path stays empty.
    static QString archivePath(const QString& path);

private:
    struct SystemInfo {
        QString contentsFile;
        QString defaultTopic;
        QString title;
    };
    SystemInfo readSystem() const;
    QString contentsFile() const;
    SystemInfo m_system;

    struct Closer {
        void operator()(chmFile* handle) const;
    };
    std::unique_ptr<chmFile, Closer> m_handle;
    QString m_fileName;
};
