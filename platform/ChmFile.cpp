/*
 * Reads a compiled help file through the chm library: its files as bytes, its title and default
 * topic, and its contents as a tree of topics. Opening loads the library if needed, takes a handle
 * and then reads the #SYSTEM entries; the queries work from these two until the file is closed.
 * contentsFile picks the sitemap, contents reads it and hands it to parseSitemap, which pulls tags
 * from TagReader, and defaultTopic falls back on the resulting tree. A failed lookup gives an
 * empty result or no value.
 */
#include "ChmFile.h"

#include "LibraryOnUse.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

#include <chm_lib.h>
#include <type_traits>

namespace {

// The help reader library, loaded at the first help file opened: a start
// that shows no help does not load it.
struct ChmLibrary {
    // decltype does not evaluate its operand, so these pointers take their signatures from the
    // library's header without the program having to link to it.
    decltype(&::chm_open) open = nullptr;
    decltype(&::chm_close) close = nullptr;
    decltype(&::chm_resolve_object) resolve = nullptr;
    decltype(&::chm_retrieve_object) retrieve = nullptr;
    decltype(&::chm_enumerate_dir) enumerateDir = nullptr;
};

constexpr const char* kChmLibrary = "libchm.so.1";

// Gives the one shared table of functions, or null when the library or one of its functions cannot
// be had. The table counts as loaded once its open pointer is set.
const ChmLibrary* chmLibrary(QString& error)
{
    static ChmLibrary library;
    if (library.open)
        return &library;
    auto resolve = [&error](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            LibraryOnUse::Function(kChmLibrary, name, error));
        return function != nullptr;
    };
    // Filled aside and copied over only when complete, so a failed lookup leaves the shared table
    // empty and the next call tries again.
    ChmLibrary found;
    if (!resolve(found.close, "chm_close") || !resolve(found.resolve, "chm_resolve_object")
        || !resolve(found.retrieve, "chm_retrieve_object") || !resolve(found.enumerateDir, "chm_enumerate_dir")
        || !resolve(found.open, "chm_open"))
        return nullptr;
    library = found;
    return &library;
}

// Only reached with a file open, so with the library loaded.
const ChmLibrary& chm()
{
    QString error;
    return *chmLibrary(error);
}

// A corrupt directory entry can claim any length; nothing in a help file comes
// near this size.
constexpr LONGUINT64 kMaxFileSize = 64ull * 1024 * 1024;

// Deeper nesting than any real contents has; a hostile file could otherwise
// nest deep enough to exhaust the stack when the tree is walked.
constexpr int kMaxContentsDepth = 64;

// #SYSTEM entry codes.
constexpr quint16 kSystemContentsFile = 0;
constexpr quint16 kSystemDefaultTopic = 2;
constexpr quint16 kSystemTitle = 3;

// Help compilers write the text of the help's language code page; UTF-8 is
// taken when the bytes are valid UTF-8, Latin-1 otherwise.
QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts only when its result becomes a QString, so hasError has to be asked
    // after this line. A lone byte E9 is not valid UTF-8 and is then read as the Latin-1 "é".
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// Takes the text up to the first NUL or to size, whichever comes first, so an entry without a
// terminator is not read past its end.
QString cString(const char* data, qsizetype size)
{
    qsizetype n = 0;
    while (n < size && data[n] != '\0')
        ++n;
    return decodeText(QByteArray(data, n)).trimmed();
}

// Decodes in a single pass and does not look at its own output again: "&amp;lt;" becomes "&lt;",
// not "<".
QString decodeEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype semi = text.at(i) == u'&' ? text.indexOf(u';', i + 1) : -1;
        // At most nine characters may stand between "&" and ";", so a stray ampersand does not
        // pair up with a semicolon far along the text. "&#x1F600;" has seven.
        if (semi < 0 || semi - i > 10) {
            out += text.at(i);
            continue;
        }
        const QString entity = text.mid(i + 1, semi - i - 1);
        QString replacement;
        if (entity == u"amp")
            replacement = QStringLiteral("&");
        else if (entity == u"lt")
            replacement = QStringLiteral("<");
        else if (entity == u"gt")
            replacement = QStringLiteral(">");
        else if (entity == u"quot")
            replacement = QStringLiteral("\"");
        else if (entity == u"apos")
            replacement = QStringLiteral("'");
        else if (entity == u"nbsp")
            replacement = QChar(0xa0);
        else if (entity.startsWith(u'#')) {
            bool ok = false;
            const uint code = entity.startsWith(u"#x", Qt::CaseInsensitive) ? entity.mid(2).toUInt(&ok, 16)
                                                                            : entity.mid(1).toUInt(&ok, 10);
            // Zero, surrogates and numbers past the last Unicode code point are no characters;
            // such an entity stays in the text as written.
            if (ok && code > 0 && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        }
        // A null replacement marks an unknown entity. Only the "&" is copied here; the following
        // rounds copy the rest unchanged.
        if (replacement.isNull()) {
            out += text.at(i);
            continue;
        }
        out += replacement;
        i = semi;
    }
    return out;
}

// One tag of the sitemap: its lower-case name, whether it closes, and its
// attributes with lower-case names.
struct Tag {
    QString name;
    bool closing = false;
    QList<std::pair<QString, QString>> attributes;

    // The key must be given in lower case, as the stored names are. Of a repeated attribute the
    // first one counts, and a missing one gives a null string.
    QString attribute(QStringView key) const
    {
        for (const auto& [k, v] : attributes) {
            if (k == key)
                return v;
        }
        return {};
    }
};

// A forgiving forward scanner for the tags of HTML text; the text between tags is skipped.
class TagReader {
public:
    explicit TagReader(const QString& text) : m_text(text) {}

    bool next(Tag& tag)
    {
        for (;;) {
            const qsizetype lt = m_text.indexOf(u'<', m_pos);
            if (lt < 0)
                return false;
            // Moving past the "<" before reading means that a rejected tag still makes progress
            // and the search cannot find the same one again.
            m_pos = lt + 1;
            if (QStringView(m_text).mid(m_pos).startsWith(u"!--")) {
                const qsizetype end = m_text.indexOf(u"-->", m_pos + 3);
                // A comment that is never closed swallows the rest of the text, which ends the
                // scan.
                m_pos = end < 0 ? m_text.size() : end + 3;
                continue;
            }
            if (read(tag))
                return true;
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return m_text.at(m_pos); }
    void skipSpace()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    static bool isNameChar(QChar c) { return !c.isSpace() && c != u'>' && c != u'=' && c != u'/'; }

    QString name()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isNameChar(peek()))
            ++m_pos;
        return m_text.mid(start, m_pos - start).toLower();
    }

    // Reads a quoted or bare attribute value and decodes its entities. A quote that is never
    // closed takes everything up to the end of the text.
    QString value()
    {
        if (atEnd())
            return {};
        const QChar quote = peek();
        if (quote == u'"' || quote == u'\'') {
            const qsizetype end = m_text.indexOf(quote, m_pos + 1);
            const qsizetype stop = end < 0 ? m_text.size() : end;
            QString v = m_text.mid(m_pos + 1, stop - m_pos - 1);
            m_pos = end < 0 ? stop : end + 1;
            return decodeEntities(v);
        }
        const qsizetype start = m_pos;
        // A bare value ends at a space or ">" only, so the slashes of a path such as a/b.htm stay
        // in it.
        while (!atEnd() && !peek().isSpace() && peek() != u'>')
            ++m_pos;
        return decodeEntities(m_text.mid(start, m_pos - start));
    }

    bool read(Tag& tag)
    {
        // The caller passes the same Tag each time, so what the previous tag left must go first.
        tag = Tag();
        if (!atEnd() && peek() == u'/') {
            tag.closing = true;
            ++m_pos;
        }
        tag.name = name();
        // Turns away what starts with "<" but is no element, such as a doctype, a processing
        // instruction or a "<" used as a sign.
        if (tag.name.isEmpty() || !tag.name.at(0).isLetter())
            return false;
        for (;;) {
            skipSpace();
            // A tag cut off by the end of the text still counts, with the attributes read so far.
            if (atEnd())
                return true;
            if (peek() == u'>') {
                ++m_pos;
                return true;
            }
            // The slash of "<param ... />" is passed over and does not set closing; only one right
            // after the "<" does.
            if (peek() == u'/') {
                ++m_pos;
                continue;
            }
            QString key = name();
            // Only a stray "=" gets here, since spaces, ">" and "/" are dealt with above. Without
            // this step the loop would stand still on it.
            if (key.isEmpty()) {
                ++m_pos;
                continue;
            }
            skipSpace();
            QString v;
            if (!atEnd() && peek() == u'=') {
                ++m_pos;
                skipSpace();
                v = value();
            }
            tag.attributes.append({key, v});
        }
    }

    // A reference, not a copy: the text must outlive the reader, which is why parseSitemap keeps
    // the decoded text in a variable.
    const QString& m_text;
    qsizetype m_pos = 0;
};

// Looks up a file in the archive and fills unit for a later retrieve. False for a null handle, an
// empty name, one longer in UTF-8 bytes than the library allows, an unknown name or a folder.
bool resolve(chmFile* handle, const QString& archivePath, chmUnitInfo& unit)
{
    const QByteArray name = archivePath.toUtf8();
    if (!handle || name.isEmpty() || name.size() > CHM_MAX_PATHLEN)
        return false;
    if (chm().resolve(handle, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return false;
    // Directory entries end in a slash and hold no bytes of their own.
    return !QByteArrayView(unit.path).endsWith('/');
}

}  // namespace

bool ChmFile::LibraryReady(QString& error)
{
    return chmLibrary(error) != nullptr;
}

void ChmFile::Closer::operator()(chmFile* handle) const
{
    chm().close(handle);
}

ChmFile::ChmFile() = default;

ChmFile::ChmFile(const QString& path)
{
    open(path);
}

ChmFile::~ChmFile() = default;
ChmFile::ChmFile(ChmFile&&) noexcept = default;
ChmFile& ChmFile::operator=(ChmFile&&) noexcept = default;

bool ChmFile::open(const QString& path)
{
    // Closing first means that a failed open leaves the object empty instead of still answering
    // for the previous file.
    close();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    QString error;
    const ChmLibrary* library = chmLibrary(error);
    if (!library)
        return false;
    m_handle.reset(library->open(QFile::encodeName(info.absoluteFilePath()).constData()));
    if (!m_handle)
        return false;
    m_fileName = info.absoluteFilePath();
    // Needs the handle set above, because readSystem goes through read like any other lookup.
    m_system = readSystem();
    return true;
}

void ChmFile::close()
{
    m_handle.reset();
    m_fileName.clear();
    m_system = SystemInfo();
}

QString ChmFile::archivePath(const QString& path)
{
    // An empty path stays empty so that resolve refuses it; with a slash added it would name the
    // root folder.
    if (path.isEmpty())
        return path;
    return path.startsWith(u'/') ? path : u'/' + path;
}

bool ChmFile::contains(const QString& path) const
{
    chmUnitInfo unit{};
    return resolve(m_handle.get(), archivePath(path), unit);
}

std::optional<QByteArray> ChmFile::read(const QString& path) const
{
    chmUnitInfo unit{};
    // The length comes from the file itself, so it is checked before a buffer of that size is
    // allocated.
    if (!resolve(m_handle.get(), archivePath(path), unit) || unit.length > kMaxFileSize)
        return std::nullopt;
    QByteArray bytes(qsizetype(unit.length), Qt::Uninitialized);
    LONGUINT64 done = 0;
    // The library may deliver less than asked, so the loop goes on from where it stopped. A file
    // of length 0 skips it and gives an empty array, which differs from no value.
    while (done < unit.length) {
        const LONGINT64 n = chm().retrieve(m_handle.get(), &unit,
                                                reinterpret_cast<unsigned char*>(bytes.data()) + done, done,
                                                LONGINT64(unit.length - done));
        // No progress before the full length fails the whole read, so a caller never gets a partly
        // filled buffer.
        if (n <= 0)
            return std::nullopt;
        done += LONGUINT64(n);
    }
    return bytes;
}

ChmFile::SystemInfo ChmFile::readSystem() const
{
    SystemInfo info;
    const std::optional<QByteArray> system = read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return info;
    const QByteArray& data = *system;
    // A 4-byte version, then entries of a 2-byte code, a 2-byte length and the data.
    qsizetype pos = 4;
    // Runs while a full entry header fits. An entry at 4 with length 5 has its data at 8 to 12,
    // and the next header starts at 13.
    while (pos + 4 <= data.size()) {
        const quint16 code = qFromLittleEndian<quint16>(data.constData() + pos);
        const quint16 length = qFromLittleEndian<quint16>(data.constData() + pos + 2);
        pos += 4;
        // An entry that claims more than is left ends the reading; what earlier entries gave is
        // kept.
        if (pos + length > data.size())
            break;
        const char* entry = data.constData() + pos;
        switch (code) {
        case kSystemContentsFile: info.contentsFile = cString(entry, length); break;
        case kSystemDefaultTopic: info.defaultTopic = cString(entry, length); break;
        case kSystemTitle: info.title = cString(entry, length); break;
        default: break;
        }
        pos += length;
    }
    return info;
}

QString ChmFile::contentsFile() const
{
    if (!m_handle)
        return {};
    // The named file is used only if the archive really holds it; otherwise the search below
    // decides.
    if (!m_system.contentsFile.isEmpty() && contains(m_system.contentsFile))
        return archivePath(m_system.contentsFile);
    // Without a #SYSTEM entry the contents are the one sitemap in the root folder.
    QString found;
    // The library takes a plain C function, so the lambda captures nothing and gets the result
    // string through the context pointer.
    chm().enumerateDir(
        m_handle.get(), "/", CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES,
        [](chmFile*, chmUnitInfo* unit, void* context) -> int {
            const QString path = QString::fromUtf8(unit->path);
            if (!path.endsWith(u".hhc", Qt::CaseInsensitive))
                return CHM_ENUMERATOR_CONTINUE;
            *static_cast<QString*>(context) = path;
            // Ends the enumeration at the first match.
            return CHM_ENUMERATOR_SUCCESS;
        },
        &found);
    return found;
}

QString ChmFile::defaultTopic() const
{
    if (!m_handle)
        return {};
    // Cuts a link down to its page: "/a/b.htm#top" becomes "a/b.htm". Results of defaultTopic
    // therefore carry no leading slash, unlike those of contentsFile.
    auto topicPath = [](const QString& local) {
        QString path = local.section(u'#', 0, 0);
        return path.startsWith(u'/') ? path.mid(1) : path;
    };
    if (!m_system.defaultTopic.isEmpty() && contains(topicPath(m_system.defaultTopic)))
        return topicPath(m_system.defaultTopic);
    const std::vector<ChmTopic> toc = contents();
    // Depth first, in the order the contents list them.
    std::vector<const ChmTopic*> stack;
    // Pushed in reverse, so the first topic lies on top and is taken first. The stack holds
    // pointers into toc, which must stay unchanged during the walk.
    for (auto it = toc.rbegin(); it != toc.rend(); ++it)
        stack.push_back(&*it);
    while (!stack.empty()) {
        const ChmTopic* topic = stack.back();
        stack.pop_back();
        const QString path = topicPath(topic->local);
        // An entry without a page, such as a plain heading, or with one the archive lacks is
        // passed over, but its children are still searched.
        if (!path.isEmpty() && contains(path))
            return path;
        for (auto it = topic->children.rbegin(); it != topic->children.rend(); ++it)
            stack.push_back(&*it);
    }
    return {};
}

// Reads and parses the sitemap anew at each call; nothing is kept, so a caller that needs the tree
// repeatedly should hold on to it.
std::vector<ChmTopic> ChmFile::contents() const
{
    const QString file = contentsFile();
    if (file.isEmpty())
        return {};
    const std::optional<QByteArray> sitemap = read(file);
    return sitemap ? parseSitemap(*sitemap) : std::vector<ChmTopic>();
}

std::vector<ChmTopic> ChmFile::parseSitemap(const QByteArray& html)
{
    std::vector<ChmTopic> root;
    // levels.back() is the list that new entries go into; a nested list belongs
    // to the entry written last before it. Only levels.back() ever grows, so the
    // pointers below it stay valid.
    std::vector<std::vector<ChmTopic>*> levels{&root};
    // Counts the open lists, including those too deep to get a level of their own, so that each
    // closing tag can be matched to what its opening did.
    int depth = 0;
    bool inEntry = false;
    ChmTopic entry;
    bool haveName = false;
    bool haveLocal = false;

    // Adds the entry being read to the current list, unless it has neither name nor link. It does
    // nothing outside an entry, so every tag that may end one can call it.
    auto finishEntry = [&] {
        if (!inEntry)
            return;
        inEntry = false;
        if (!entry.name.isEmpty() || !entry.local.isEmpty())
            levels.back()->push_back(std::move(entry));
        entry = ChmTopic();
    };

    const QString text = decodeText(html);
    TagReader reader(text);
    Tag tag;
    while (reader.next(tag)) {
        if (tag.name == u"ul") {
            // Must come before the level changes: the entry belongs to the list it was read in,
            // and a nested list hangs on it.
            finishEntry();
            if (!tag.closing) {
                // The first list fills root itself, so only depths 2 to 64 push a level. Entries
                // of a 65th nested list land in the 64th.
                if (depth++ > 0 && depth <= kMaxContentsDepth) {
                    std::vector<ChmTopic>* current = levels.back();
                    // A nested list with no entry before it has no parent to hang on; pushing the
                    // same list again keeps its entries there and the later pop in balance.
                    levels.push_back(current->empty() ? current : &current->back().children);
                }
            } else if (depth > 0) {
                // The mirror of the push: only closing a list at depth 2 to 64 pops, so root is
                // never removed, and surplus closing tags are ignored by the test above.
                if (depth-- > 1 && depth < kMaxContentsDepth)
                    levels.pop_back();
            }
        } else if (tag.name == u"object") {
            finishEntry();
            // Objects of other types are not entries, and their parameters are ignored because
            // inEntry stays false.
            if (!tag.closing && tag.attribute(u"type").compare(u"text/sitemap", Qt::CaseInsensitive) == 0) {
                inEntry = true;
                haveName = haveLocal = false;
            }
        } else if (tag.name == u"li") {
            finishEntry();
        } else if (tag.name == u"param" && inEntry) {
            const QString key = tag.attribute(u"name");
            // Only the first Name and the first Local of an object count; later ones do not
            // overwrite them.
            if (!haveName && key.compare(u"Name", Qt::CaseInsensitive) == 0) {
                entry.name = tag.attribute(u"value");
                haveName = true;
            } else if (!haveLocal && key.compare(u"Local", Qt::CaseInsensitive) == 0) {
                entry.local = tag.attribute(u"value").trimmed();
                haveLocal = true;
            }
        }
    }
    // Keeps the last entry when the text ends before its object is closed.
    finishEntry();
    return root;
}
