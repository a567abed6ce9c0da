/*
 * Shows compiled help as a contents tree beside a text browser that reads its pages from the open
 * ChmFile. openFile checks the file and topic, hands the archive to the browser under a new host,
 * fills the tree and sets the page; showTopic and clicks in the tree then move within that file.
 * Page changes flow back through the browser's signals to the tree selection, with tree signals
 * blocked so that the two do not drive each other in a circle. HelpWindow owns the archive and the
 * browser only borrows it, so the pointer must be replaced or cleared when the archive goes.
 */
#include "HelpWindow.h"

#include "Twips.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace {

// Sizes are in twips and pass through Twips::toPixels before use. The page pane gets the width
// left by the contents, 12000 - 3600 = 8400.
constexpr int kWindowWidth = 12000;
constexpr int kWindowHeight = 8400;
constexpr int kContentsWidth = 3600;

const QString kScheme = QStringLiteral("chm");

// Topic text as callers and contents write it ("/topic.htm#part") split into
// the path inside the file and the part of the page.
struct TopicRef {
    QString path;
    QString fragment;
    bool hasFragment = false;
};

// "/topic.htm#part" gives the path topic.htm and the fragment part. Only one leading slash is
// removed, a bare trailing # counts as no fragment, and "#part" alone leaves the path empty, which
// showTopic refuses.
TopicRef parseTopic(const QString& topic)
{
    TopicRef ref;
    const qsizetype hash = topic.indexOf(u'#');
    ref.path = (hash < 0 ? topic : topic.left(hash)).trimmed();
    if (ref.path.startsWith(u'/'))
        ref.path.remove(0, 1);
    if (hash >= 0) {
        ref.fragment = topic.mid(hash + 1);
        ref.hasFragment = !ref.fragment.isEmpty();
    }
    return ref;
}

// Pages are addressed as chm://<file>/<path>. Each opened file gets a host of
// its own, so a page of a file opened before is never mistaken for the page
// of the same name in the file open now.
class ChmBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    void setFile(const ChmFile* chm, const QString& host)
    {
        m_chm = chm;
        m_host = host;
    }

    QUrl urlOf(const TopicRef& ref) const
    {
        QUrl url;
        url.setScheme(kScheme);
        url.setHost(m_host);
        url.setPath(ChmFile::archivePath(ref.path));
        if (ref.hasFragment)
            url.setFragment(ref.fragment);
        return url;
    }

    // The path inside the open file that `url` names; empty for any other url.
    QString pathOf(const QUrl& url) const
    {
        // QUrl lowercases host names, so the host given to setFile must be lower case, as f1 or f2
        // is, for this comparison to hold.
        if (!m_chm || url.scheme() != kScheme || url.host() != m_host)
            return {};
        return url.path();
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        // Pictures and stylesheets are often named relative to their page, so they are resolved
        // against source() before the host is checked.
        const QString path = pathOf(name.isRelative() ? source().resolved(name) : name);
        if (path.isEmpty())
            return {};
        std::optional<QByteArray> bytes = m_chm->read(path);
        if (!bytes)
            return {};
        if (type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(*bytes);
        return *bytes;
    }

protected:
    // A link to a page that the file lacks, or out of the file, leaves the
    // page on screen as it is.
    void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override
    {
        const QString path = pathOf(url);
        if (path.isEmpty() || !m_chm->contains(path))
            return;
        QTextBrowser::doSetSource(url, type);
    }

private:
    const ChmFile* m_chm = nullptr;
    QString m_host;
};

ChmBrowser* chmBrowser(QTextBrowser* browser)
{
    return static_cast<ChmBrowser*>(browser);
}

int nextFileNumber()
{
    static int number = 0;
    return ++number;
}

// Walks the topics depth first. A null parent puts an entry at the top level; the raw topic text
// goes into UserRole, where selection and clicks read it back.
void addTopics(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<ChmTopic>& topics)
{
    for (const ChmTopic& topic : topics) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, topic.name);
        item->setData(0, Qt::UserRole, topic.local);
        addTopics(item, tree, topic.children);
    }
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(defaultTitle());
    // The help stays open beside the trainer but never keeps it running.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitContents"));
    m_splitter->setChildrenCollapsible(false);

    m_contents = new QTreeWidget(m_splitter);
    m_contents->setObjectName(QStringLiteral("treeContents"));
    m_contents->setColumnCount(1);
    m_contents->header()->hide();
    m_contents->setRootIsDecorated(true);

    auto* browser = new ChmBrowser(m_splitter);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(false);
    m_browser = browser;

    m_splitter->addWidget(m_contents);
    m_splitter->addWidget(m_browser);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({Twips::toPixels(kContentsWidth), Twips::toPixels(kWindowWidth - kContentsWidth)});
    setCentralWidget(m_splitter);
    resize(Twips::toPixels(kWindowWidth), Twips::toPixels(kWindowHeight));

    // Going back and forth through the history reports only historyChanged.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { selectCurrentTopicInContents(); });
    connect(m_browser, &QTextBrowser::historyChanged, this, [this] { selectCurrentTopicInContents(); });
    connect(m_contents, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { contentsItemChosen(current); });
    // Clicking the entry that is already current raises no currentItemChanged, so the click is
    // handled too and can bring back a part the reader has scrolled away from.
    connect(m_contents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { contentsItemChosen(item); });
}

HelpWindow::~HelpWindow()
{
    // The browser is a child widget, destroyed by the base class after m_chm is gone, so its
    // borrowed pointer is cleared here.
    chmBrowser(m_browser)->setFile(nullptr, {});
}

QString HelpWindow::defaultTitle()
{
    return QStringLiteral("Tessaro Trainer Help");
}

bool HelpWindow::openFile(const QString& path)
{
    return openFile(path, QString());
}

bool HelpWindow::openFile(const QString& path, const QString& topic)
{
    auto chm = std::make_unique<ChmFile>();
    if (!chm->open(path))
        return false;
    const bool atDefault = topic.trimmed().isEmpty();
    const TopicRef target = parseTopic(atDefault ? chm->defaultTopic() : topic);
    // Both refusals come before m_chm is replaced, which keeps the old file and page in place on
    // failure.
    if (!atDefault && (target.path.isEmpty() || !chm->contains(target.path)))
        return false;

    m_chm = std::move(chm);
    auto* browser = chmBrowser(m_browser);
    browser->setFile(m_chm.get(), QStringLiteral("f%1").arg(nextFileNumber()));
    setWindowTitle(m_chm->title().isEmpty() ? defaultTitle() : m_chm->title());
    fillContents();

    if (target.path.isEmpty()) {
        browser->clear();
    } else {
        browser->setSource(browser->urlOf(target));
    }
    // Drops the history of the previous file, whose pages carry another host and could no longer
    // be read.
    browser->clearHistory();
    selectCurrentTopicInContents();
    return true;
}

bool HelpWindow::showTopic(const QString& topic)
{
    const TopicRef ref = parseTopic(topic);
    if (!m_chm || ref.path.isEmpty() || !m_chm->contains(ref.path))
        return false;
    m_browser->setSource(chmBrowser(m_browser)->urlOf(ref));
    return true;
}

QString HelpWindow::currentTopic() const
{
    QString path = chmBrowser(m_browser)->pathOf(m_browser->source());
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    return path;
}

QString HelpWindow::fileName() const
{
    return m_chm ? m_chm->fileName() : QString();
}

void HelpWindow::fillContents()
{
    // Filling the tree can change its current item, and an unblocked signal would open that topic.
    const QSignalBlocker blocker(m_contents);
    m_contents->clear();
    if (m_chm)
        addTopics(nullptr, m_contents, m_chm->contents());
    m_contents->expandAll();
}

void HelpWindow::selectCurrentTopicInContents()
{
    const QString current = currentTopic();
    auto shows = [&](const QTreeWidgetItem* item) {
        return !current.isEmpty()
            && parseTopic(item->data(0, Qt::UserRole).toString()).path.compare(current, Qt::CaseInsensitive) == 0;
    };
    // An entry for a part of the page on screen stays chosen.
    if (m_contents->currentItem() && shows(m_contents->currentItem()))
        return;
    QTreeWidgetItem* match = nullptr;
    // The first entry in tree order wins. Fragments are dropped before comparing, so with
    // topic.htm#a and topic.htm#b listed in that order, opening topic.htm picks the first unless
    // the second is already current.
    for (QTreeWidgetItemIterator it(m_contents); *it && !match; ++it) {
        if (shows(*it))
            match = *it;
    }
    const QSignalBlocker blocker(m_contents);
    m_contents->setCurrentItem(match);
    if (!match)
        m_contents->clearSelection();
}

void HelpWindow::contentsItemChosen(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString local = item->data(0, Qt::UserRole).toString();
    // A heading without a topic of its own leaves the page as it is.
    if (!local.isEmpty())
        showTopic(local);
}
