// The compiled help file as the build ships it, the reader over it, the help
// window and the help service that the trainer's Help menus call.

#include "ChmFile.h"
#include "Help.h"
#include "HelpWindow.h"
#include "MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The directory comes from the build as a string macro and is joined to the rest of the path at
// compile time.
const QString kHelpFile = QStringLiteral(TESSARO_SAMPLE_EXAM_DIR "/help/Tessaro.chm");
const QString kLicence = QStringLiteral("software_license_agreement.htm");

// "Name(local)[children], ..." so that a whole tree compares as one string.
QString outline(const std::vector<ChmTopic>& topics)
{
    QStringList parts;
    for (const ChmTopic& t : topics) {
        QString part = t.name + "(" + t.local + ")";
        // Brackets appear only where there are children, so a leaf reads "A(a.htm)" and a heading
        // without a page reads "H()[A(a.htm)]".
        if (!t.children.empty())
            part += "[" + outline(t.children) + "]";
        parts << part;
    }
    return parts.join(", ");
}

// An empty list has depth 0 and a flat one depth 1; each level of children adds one to the deepest
// branch.
int depthOf(const std::vector<ChmTopic>& topics)
{
    int deepest = 0;
    for (const ChmTopic& t : topics)
        deepest = std::max(deepest, 1 + depthOf(t.children));
    return deepest;
}

// Counts the entries at every level, so that a test can tell entries moved to another level from
// entries lost.
int countOf(const std::vector<ChmTopic>& topics)
{
    int n = 0;
    for (const ChmTopic& t : topics)
        n += 1 + countOf(t.children);
    return n;
}

// Takes in top-level windows of any type, so an unexpected dialog would be noticed as well as a
// help window.
QList<QWidget*> visibleWindows()
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            shown << w;
    }
    return shown;
}

// Hidden windows are included on purpose: a help window that was closed but kept still counts,
// which is how serviceReusesItsWindow finds a second one.
QList<HelpWindow*> helpWindows()
{
    QList<HelpWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<HelpWindow*>(w))
            found << help;
    }
    return found;
}

// Finds the view by its object name, so the tests depend on HelpWindow keeping the names "browser"
// and "treeContents". The result is null when there is no such child.
QTextBrowser* browserOf(QWidget* window)
{
    return window->findChild<QTextBrowser*>("browser");
}

QTreeWidget* contentsOf(QWidget* window)
{
    return window->findChild<QTreeWidget*>("treeContents");
}

// Searches nested entries too and wants the whole text to match. It gives the first match, or null
// when there is none.
QTreeWidgetItem* contentsItem(QTreeWidget* tree, const QString& text)
{
    const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

// Where a click lands on the link to `href` in the page on screen.
std::optional<QPoint> linkPoint(QTextBrowser* browser, const QString& href)
{
    // Walks the text fragments of each block until one carries exactly this href, as the page
    // writes it and not resolved against the page's address. The result is in viewport
    // coordinates, ready for a mouse click on the viewport, and is empty when the page has no such
    // link.
    QTextDocument* doc = browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(doc);
            // The middle of the fragment, so that the click lands inside the link's text and not
            // on its boundary with the text beside it.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            // ensureCursorVisible() scrolls to the browser's own cursor, so that has to be set
            // first. The rectangle is read after the scrolling, since scrolling shifts viewport
            // coordinates.
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            return browser->cursorRect(cursor).center();
        }
    }
    return std::nullopt;
}

// Compiles a small help project from `files` (one of them "help.hhp", whose
// compiled file must be "out.chm") and returns the path of the .chm.
QString compileHelp(const QTemporaryDir& dir, const QMap<QString, QByteArray>& files)
{
    // Writes every file directly into the directory, runs the compiler there and gives an empty
    // string when any step fails, so callers must check the path before they open it. The compiled
    // file lives only as long as `dir`.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile f(dir.filePath(it.key()));
        // A short write counts as a failure too, so the compiler is not given a truncated file.
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            return {};
    }
    const QString chmcmd = QStandardPaths::findExecutable("chmcmd");
    if (chmcmd.isEmpty())
        return {};
    QProcess compiler;
    compiler.setWorkingDirectory(dir.path());
    compiler.start(chmcmd, {"--no-html-scan", "help.hhp"});
    // Waits up to 60 seconds, and asks for a normal exit as well as exit code 0, because the code
    // means nothing after a crash.
    if (!compiler.waitForFinished(60000) || compiler.exitStatus() != QProcess::NormalExit || compiler.exitCode() != 0)
        return {};
    return dir.filePath("out.chm");
}

// The title also stands in the body, because the tests look for it in the browser's plain text,
// where the head does not appear. arg() fills both places marked %1.
QByteArray page(const QString& title)
{
    return QString("<html><head><title>%1</title></head><body><h1>%1</h1></body></html>").arg(title).toUtf8();
}

// Name and local go in as they are, so a caller that wants a special character writes the entity
// itself, such as "&amp;". An empty local leaves out the Local parameter, which makes the entry a
// heading without a page.
QByteArray sitemapEntry(const QString& name, const QString& local)
{
    QString entry = "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + name + "\">";
    if (!local.isEmpty())
        entry += "<param name=\"Local\" value=\"" + local + "\">";
    return (entry + "</OBJECT>\n").toUtf8();
}

// A help project with the pages a.htm and b.htm; `options` go into [OPTIONS]
// and `toc`, when given, becomes toc.hhc.
QMap<QString, QByteArray> project(const QByteArray& options, const QByteArray& toc = QByteArray())
{
    QMap<QString, QByteArray> files;
    // The options stand before [FILES], so each line in them belongs to [OPTIONS]. The text ends
    // inside [FILES], which lets a further file name be appended below.
    QByteArray hhp = "[OPTIONS]\nCompiled file=out.chm\n" + options + "\n[FILES]\na.htm\nb.htm\n";
    files["a.htm"] = page("Page A");
    files["b.htm"] = page("Page B");
    if (!toc.isEmpty()) {
        files["toc.hhc"] = "<HTML><BODY><UL>\n" + toc + "</UL></BODY></HTML>\n";
        // When the options do not name a contents file, the contents are listed as an ordinary
        // file instead, so they are packed without the project declaring them. The row "contents
        // not named by the project" needs this.
        if (!options.contains("Contents file"))
            hhp += "toc.hhc\n";
    }
    files["help.hhp"] = hhp;
    return files;
}

}  // namespace

class TestHelp : public QObject {
    Q_OBJECT

private:
    // Not owned: the installed message box service holds the object. The tests read from it which
    // boxes were shown.
    ScriptedMessageBoxes* m_msgs = nullptr;

private slots:
    // Runs once before the tests. If the help file is absent, the check here fails and the rest
    // are not run, so the cause shows once instead of as many unrelated failures.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kHelpFile), qPrintable("the build did not lay out " + kHelpFile));
        auto msgs = std::make_unique<ScriptedMessageBoxes>();
        // Taken before the move, which leaves msgs null.
        m_msgs = msgs.get();
        MessageBoxService::install(std::move(msgs));
    }

    // Runs after each test and each data row, so every one starts without a service window and
    // with an empty list of shown boxes.
    void cleanup()
    {
        // Takes the service's help window down with it.
        HelpService::install(nullptr);
        m_msgs->clear();
    }

    void shippedFileHasTitleDefaultTopicAndContents()
    {
        ChmFile chm(kHelpFile);
        QVERIFY(chm.isOpen());
        QCOMPARE(chm.title(), QString("Tessaro Trainer Help"));
        QCOMPARE(chm.defaultTopic(), QString("index.htm"));
        // One comparison covers names, pages, order and nesting: six entries at the top, three of
        // them below "Choosing a mode".
        QCOMPARE(outline(chm.contents()),
                 QString("Welcome to Tessaro Trainer(index.htm), "
                         "Logging in and signing up(login.htm), "
                         "Choosing a mode(modes.htm)["
                         "Learn mode settings(learn_mode.htm), "
                         "Previous exam reports(exam_reports.htm), "
                         "Exam configuration(exam_configuration.htm)], "
                         "Taking a test(taking_test.htm), "
                         "Question types(question_types.htm), "
                         "Software licence agreement(software_license_agreement.htm)"));
    }

    // Every page reachable from the contents, and every page, picture and
    // stylesheet that those pages refer to, is inside the file; every #part
    // that a link names exists on its page.
    void everyReferenceInsideTheShippedFileResolves()
    {
        ChmFile chm(kHelpFile);
        QVERIFY(chm.isOpen());
        QStringList pending;
        // Holds pointers into toc, which stays unchanged during the walk; adding to or copying the
        // lists meanwhile would leave them pointing elsewhere.
        std::vector<const ChmTopic*> walk;
        const std::vector<ChmTopic> toc = chm.contents();
        for (const ChmTopic& t : toc)
            walk.push_back(&t);
        while (!walk.empty()) {
            const ChmTopic* t = walk.back();
            walk.pop_back();
            pending << t->local;
            for (const ChmTopic& c : t->children)
                walk.push_back(&c);
        }
        // Matches href and src values in double quotes, in any letter case. References in single
        // quotes or without quotes are not followed.
        const QRegularExpression reference("(?:href|src)\\s*=\\s*\"([^\"]*)\"", QRegularExpression::CaseInsensitiveOption);
        QSet<QString> visited;
        while (!pending.isEmpty()) {
            const QString topic = pending.takeFirst();
            // Pages link to each other, so without this check the loop would go round for ever.
            if (visited.contains(topic))
                continue;
            visited.insert(topic);
            const std::optional<QByteArray> html = chm.read(topic);
            QVERIFY2(html, qPrintable(topic + " is not in the help file"));
            // Resolving against the page's own address handles every form of link: from index.htm,
            // "help.css" becomes chm:/help.css, and "#part" becomes index.htm itself with that
            // fragment. A link to the web keeps its own scheme and fails the check below.
            const QUrl base("chm:/" + topic);
            for (const auto& match : reference.globalMatch(QString::fromUtf8(*html))) {
                const QUrl target = base.resolved(QUrl(match.captured(1)));
                const QString where = topic + " -> " + match.captured(1);
                QVERIFY2(target.scheme() == "chm", qPrintable(where + " leaves the help file"));
                const std::optional<QByteArray> bytes = chm.read(target.path());
                QVERIFY2(bytes, qPrintable(where + " is missing"));
                // Looks for the text name="part" in the bytes of the target page, so an anchor
                // made with an id attribute does not count.
                if (target.hasFragment())
                    QVERIFY2(bytes->contains("name=\"" + target.fragment().toUtf8() + "\""),
                             qPrintable(where + " names a part the page lacks"));
                // The path starts with a slash but the contents' names do not. Dropping it gives
                // each page one spelling, so that `visited` recognises it.
                if (target.path().endsWith(".htm"))
                    pending << target.path().mid(1);
            }
        }
        // The licence page is opened by name elsewhere, so it must be reachable. This also shows
        // that the walk went beyond an empty table of contents.
        QVERIFY(visited.contains(kLicence));
    }

    void readsPathsWithAndWithoutLeadingSlash()
    {
        ChmFile chm(kHelpFile);
        QVERIFY(chm.contains("index.htm"));
        QVERIFY(chm.contains("/index.htm"));
        const std::optional<QByteArray> plain = chm.read("index.htm");
        QVERIFY(plain);
        QVERIFY(plain->contains("Welcome to Tessaro Trainer"));
        QCOMPARE(chm.read("/index.htm").value_or(QByteArray()), *plain);

        // The bare root and the empty name are no files, and asking for them must give an empty
        // result like any missing page.
        for (const QString& absent : {QString("nothere.htm"), QString("/"), QString()}) {
            QVERIFY2(!chm.contains(absent), qPrintable(absent));
            QVERIFY2(!chm.read(absent), qPrintable(absent));
        }
    }

    void nonHelpFilesDoNotOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // A null array means that no file is written, while the next row's QByteArray("") is empty
        // but not null and makes a file of zero bytes.
        QTest::newRow("missing") << "missing.chm" << QByteArray();
        QTest::newRow("empty") << "empty.chm" << QByteArray("");
        QTest::newRow("text") << "text.chm" << QByteArray("<html>not compiled</html>\n");
        QTest::newRow("folder") << "folder.chm" << QByteArray();
        QTest::newRow("no name") << "" << QByteArray();
    }

    void nonHelpFilesDoNotOpen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QString path = name.isEmpty() ? QString() : dir.filePath(name);
        if (name == "folder.chm") {
            QVERIFY(QDir(dir.path()).mkdir(name));
        } else if (!content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }

        // Starts with a good file open, so the failed open must also clear what was there: nothing
        // of the earlier file may be answered afterwards. HelpWindow does the opposite and keeps
        // its file, as failedOpenKeepsTheWindowAsItWas checks.
        ChmFile chm(kHelpFile);
        QVERIFY(!chm.open(path));
        QVERIFY(!chm.isOpen());
        QVERIFY(!chm.contains("index.htm"));
        QVERIFY(chm.title().isEmpty());
        QVERIFY(chm.defaultTopic().isEmpty());
        QVERIFY(chm.contents().empty());

        HelpWindow window;
        QVERIFY(!window.openFile(path));
        QVERIFY(window.currentTopic().isEmpty());
        QCOMPARE(window.windowTitle(), HelpWindow::defaultTitle());
    }

    // Each row gives contents source and the tree expected from it in outline() form. Most are
    // malformed or unusual on purpose, since the parser must give a sensible tree for each and not
    // reject it.
    void sitemap_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("expected");

        // A list that follows an entry holds that entry's children: B and C go under A, and D,
        // after the inner list closes, is beside A again.
        QTest::newRow("nested lists")
            << QByteArray("<UL>" + sitemapEntry("A", "a.htm") + "<UL>" + sitemapEntry("B", "b.htm") +
                          sitemapEntry("C", "c.htm") + "</UL>" + sitemapEntry("D", "d.htm") + "</UL>")
            << "A(a.htm)[B(b.htm), C(c.htm)], D(d.htm)";
        QTest::newRow("lower case, single quotes and bare values")
            << QByteArray("<ul><li><object type=text/sitemap><param name='name' value='A b'>"
                          "<param name=local value=a.htm></object></ul>")
            << "A b(a.htm)";
        // The decimal &#233; and the hexadecimal &#xE9; are the same letter, written in the
        // expected text as its two UTF-8 bytes. Entities are decoded in the page name too.
        QTest::newRow("entities")
            << QByteArray("<UL>" + sitemapEntry("Q &amp; A &#233;t&#xE9;", "q&amp;a.htm") + "</UL>")
            << QString::fromUtf8("Q & A \xC3\xA9t\xC3\xA9(q&a.htm)");
        QTest::newRow("site properties are no entry")
            << QByteArray("<OBJECT type=\"text/site properties\"><param name=\"Name\" value=\"X\">"
                          "<param name=\"Local\" value=\"x.htm\"></OBJECT><UL>" + sitemapEntry("A", "a.htm") + "</UL>")
            << "A(a.htm)";
        QTest::newRow("heading without a page")
            << QByteArray("<UL>" + sitemapEntry("H", "") + "<UL>" + sitemapEntry("A", "a.htm") + "</UL></UL>")
            << "H()[A(a.htm)]";
        // The start of the next entry, or the end of the list, finishes an object that was never
        // closed, so both entries survive side by side.
        QTest::newRow("objects left open")
            << QByteArray("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">"
                          "<param name=\"Local\" value=\"a.htm\">"
                          "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"B\">"
                          "<param name=\"Local\" value=\"b.htm\"></UL>")
            << "A(a.htm), B(b.htm)";
        QTest::newRow("commented out entry")
            << QByteArray("<UL><!-- " + sitemapEntry("X", "x.htm") + " -->" + sitemapEntry("A", "a.htm") + "</UL>")
            << "A(a.htm)";
        // Closing more lists than were opened stays at the top level, and the entries after it are
        // still read.
        QTest::newRow("stray closing lists")
            << QByteArray("</UL></UL><UL>" + sitemapEntry("A", "a.htm") + "</UL></UL>" + sitemapEntry("B", "b.htm"))
            << "A(a.htm), B(b.htm)";
        // The inner list has no entry above it to belong to, so it adds no level and A lands
        // beside B.
        QTest::newRow("nested list before any entry")
            << QByteArray("<UL><UL>" + sitemapEntry("A", "a.htm") + "</UL>" + sitemapEntry("B", "b.htm") + "</UL>")
            << "A(a.htm), B(b.htm)";
        QTest::newRow("'>' inside a quoted value")
            << QByteArray("<UL>" + sitemapEntry("a > b", "x.htm") + "</UL>")
            << "a > b(x.htm)";
        QTest::newRow("first name counts")
            << QByteArray("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"First\">"
                          "<param name=\"Name\" value=\"Second\"><param name=\"Local\" value=\"a.htm#part\">"
                          "</OBJECT></UL>")
            << "First(a.htm#part)";
        QTest::newRow("nothing") << QByteArray() << "";
        // The text ends before the second entry has a name, so that entry is left out and the
        // finished one is kept.
        QTest::newRow("cut off inside a tag")
            << QByteArray("<UL>" + sitemapEntry("A", "a.htm") + "<LI><OBJECT type=\"text/sitemap\"><param name=\"Na")
            << "A(a.htm)";
    }

    void sitemap()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, expected);
        QCOMPARE(outline(ChmFile::parseSitemap(html)), expected);
    }

    // Opens 5000 lists inside each other and closes none. The tree may be at most 64 levels deep,
    // which also bounds recursion such as that of outline(), yet every entry must still be in it.
    void deepNestingIsBounded()
    {
        const int entries = 5000;
        QByteArray html;
        for (int i = 0; i < entries; ++i)
            html += "<UL>" + sitemapEntry(QString::number(i), "a.htm");
        const std::vector<ChmTopic> toc = ChmFile::parseSitemap(html);
        QCOMPARE(countOf(toc), entries);
        QVERIFY(depthOf(toc) <= 64);
    }

    // The rows follow the order of choice: the project's default topic if the file has that page,
    // otherwise the first page in the contents that it has, otherwise nothing.
    void defaultTopic_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QByteArray>("toc");
        QTest::addColumn<QString>("expected");

        const QByteArray ab = sitemapEntry("A", "a.htm") + sitemapEntry("B", "b.htm");
        QTest::newRow("the project's default topic")
            << QByteArray("Contents file=toc.hhc\nDefault topic=b.htm") << ab << "b.htm";
        QTest::newRow("no default topic: first of the contents")
            << QByteArray("Contents file=toc.hhc") << ab << "a.htm";
        QTest::newRow("default topic not in the file")
            << QByteArray("Contents file=toc.hhc\nDefault topic=gone.htm") << ab << "a.htm";
        // The heading has no page, so the search goes on into its children. The "#part" is cut
        // off, because a default topic is a page and not a place on one.
        QTest::newRow("heading first in the contents")
            << QByteArray("Contents file=toc.hhc")
            << QByteArray(sitemapEntry("H", "") + "<UL>" + sitemapEntry("B", "b.htm#part") + "</UL>") << "b.htm";
        QTest::newRow("contents name a missing page first")
            << QByteArray("Contents file=toc.hhc") << QByteArray(sitemapEntry("G", "gone.htm") + ab) << "a.htm";
        QTest::newRow("contents not named by the project") << QByteArray() << QByteArray(sitemapEntry("B", "b.htm"))
                                                          << "b.htm";
        // With neither source there is no default topic, but the file is still valid: the window
        // below opens it and shows no topic.
        QTest::newRow("neither") << QByteArray() << QByteArray() << "";
    }

    void defaultTopic()
    {
        QFETCH(QByteArray, options);
        QFETCH(QByteArray, toc);
        QFETCH(QString, expected);
        // Declared before the reader and the window, so it is destroyed after them and the
        // compiled file outlasts its users.
        QTemporaryDir dir;
        const QString path = compileHelp(dir, project(options, toc));
        QVERIFY2(!path.isEmpty(), "chmcmd failed");

        ChmFile chm(path);
        QVERIFY(chm.isOpen());
        QCOMPARE(chm.defaultTopic(), expected);

        // The window must arrive at the same topic as the reader.
        HelpWindow window;
        QVERIFY(window.openFile(path));
        QCOMPARE(window.currentTopic(), expected);
        QCOMPARE(window.fileName(), QFileInfo(path).absoluteFilePath());
    }

    void windowTitle_data()
    {
        // The first row's title differs from the window's default, so the two rows tell a title
        // read from the file from the fallback. The shipped file could not, as its title equals
        // the default.
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("expected");
        QTest::newRow("from the file") << QByteArray("Title=Fixture Help") << "Fixture Help";
        QTest::newRow("file without a title") << QByteArray() << "Tessaro Trainer Help";
    }

    void windowTitle()
    {
        QFETCH(QByteArray, options);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = compileHelp(dir, project("Default topic=a.htm\n" + options));
        QVERIFY2(!path.isEmpty(), "chmcmd failed");
        HelpWindow window;
        QVERIFY(window.openFile(path));
        QCOMPARE(window.windowTitle(), expected);
    }

    void windowOpensAtTheDefaultTopic()
    {
        HelpWindow window;
        QCOMPARE(window.objectName(), QString("HelpWindow"));
        QVERIFY(window.openFile(kHelpFile));
        QCOMPARE(window.currentTopic(), QString("index.htm"));
        QVERIFY(browserOf(&window)->toPlainText().contains("Welcome to Tessaro Trainer"));

        QTreeWidget* tree = contentsOf(&window);
        QVERIFY(tree);
        QCOMPARE(tree->topLevelItemCount(), 6);
        QTreeWidgetItem* modes = contentsItem(tree, "Choosing a mode");
        QVERIFY(modes);
        QCOMPARE(modes->childCount(), 3);
        // The contents follow the page: opening a file also selects the entry of the page shown.
        QCOMPARE(tree->currentItem(), contentsItem(tree, "Welcome to Tessaro Trainer"));
    }

    void showTopic_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("text");

        QTest::newRow("licence") << kLicence << kLicence << "Software licence agreement and disclaimer";
        QTest::newRow("leading slash") << "/" + kLicence << kLicence << "Software licence agreement and disclaimer";
        // The text after # only chooses the place on the page; currentTopic() gives the page
        // alone.
        QTest::newRow("part of a page") << "taking_test.htm#clock" << "taking_test.htm" << "The clock";
        QTest::newRow("missing page") << "nothere.htm" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("root folder") << "/" << "" << "";
        // A fragment alone is refused even though a page is on screen that it could have referred
        // to.
        QTest::newRow("part without a page") << "#clock" << "" << "";
    }

    void showTopic()
    {
        QFETCH(QString, topic);
        QFETCH(QString, expected);
        QFETCH(QString, text);
        HelpWindow window;
        QVERIFY(window.openFile(kHelpFile));
        // Kept to show that a refused topic leaves the page exactly as it was, not merely its
        // name.
        const QString before = browserOf(&window)->toHtml();

        QCOMPARE(window.showTopic(topic), !expected.isEmpty());
        if (expected.isEmpty()) {
            QCOMPARE(window.currentTopic(), QString("index.htm"));
            QCOMPARE(browserOf(&window)->toHtml(), before);
        } else {
            QCOMPARE(window.currentTopic(), expected);
            QVERIFY(browserOf(&window)->toPlainText().contains(text));
        }
    }

    void openFileAtATopic()
    {
        HelpWindow window;
        QVERIFY(window.openFile(kHelpFile, kLicence));
        QCOMPARE(window.currentTopic(), kLicence);
        QCOMPARE(contentsOf(&window)->currentItem(), contentsItem(contentsOf(&window), "Software licence agreement"));

        // The file itself can be read, but the call still reports failure because of the topic,
        // and the page shown before stays.
        QVERIFY(!window.openFile(kHelpFile, "nothere.htm"));
        QCOMPARE(window.currentTopic(), kLicence);
    }

    // A failed open leaves the file, the page and the title that were there.
    void failedOpenKeepsTheWindowAsItWas()
    {
        HelpWindow window;
        QVERIFY(window.openFile(kHelpFile, "login.htm"));
        const QString text = browserOf(&window)->toPlainText();
        QTemporaryDir dir;
        QVERIFY(!window.openFile(dir.filePath("missing.chm")));
        QCOMPARE(window.fileName(), QFileInfo(kHelpFile).absoluteFilePath());
        QCOMPARE(window.currentTopic(), QString("login.htm"));
        QCOMPARE(browserOf(&window)->toPlainText(), text);
        QCOMPARE(contentsOf(&window)->topLevelItemCount(), 6);
        QVERIFY(window.showTopic(kLicence));
    }

    // Two files with a page of the same name: the page of the file opened last shows.
    void anotherFileShowsItsOwnPages()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        auto files = project("Default topic=a.htm");
        const QString one = compileHelp(first, files);
        // The name stays a.htm and only the text changes, so a page remembered by name from the
        // first file would show up here as "Page A".
        files["a.htm"] = page("Other A");
        const QString two = compileHelp(second, files);
        QVERIFY(!one.isEmpty() && !two.isEmpty());

        HelpWindow window;
        QVERIFY(window.openFile(one));
        QVERIFY(browserOf(&window)->toPlainText().contains("Page A"));
        QVERIFY(window.openFile(two));
        QCOMPARE(window.currentTopic(), QString("a.htm"));
        QVERIFY(browserOf(&window)->toPlainText().contains("Other A"));
        // Neither project has contents, so the tree must be empty.
        QCOMPARE(contentsOf(&window)->topLevelItemCount(), 0);
    }

    void linksAndContentsOpenTopics()
    {
        HelpWindow window;
        QVERIFY(window.openFile(kHelpFile));
        window.show();
        // The clicks below need real positions, and the page and the tree are laid out for certain
        // only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTextBrowser* browser = browserOf(&window);

        const std::optional<QPoint> link = linkPoint(browser, "login.htm");
        QVERIFY(link);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, *link);
        // Waits for the topic to change, so the test also holds if the link is followed only after
        // control returns to the event loop.
        QTRY_COMPARE(window.currentTopic(), QString("login.htm"));
        QVERIFY(browser->toPlainText().contains("Signing up a new user"));
        QTreeWidget* tree = contentsOf(&window);
        QCOMPARE(tree->currentItem(), contentsItem(tree, "Logging in and signing up"));

        QTreeWidgetItem* types = contentsItem(tree, "Question types");
        QVERIFY(types);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(types).center());
        QTRY_COMPARE(window.currentTopic(), QString("question_types.htm"));

        // The history is index, login, question types, so one step back is the login page. The
        // selection in the contents must go back with it, although no entry was clicked.
        browser->backward();
        QCOMPARE(window.currentTopic(), QString("login.htm"));
        QCOMPARE(tree->currentItem(), contentsItem(tree, "Logging in and signing up"));
    }

    void linkToAPageTheFileLacksKeepsThePage()
    {
        QTemporaryDir dir;
        auto files = project("Default topic=a.htm");
        files["a.htm"] = "<html><body><p>Page A</p><p><a href=\"gone.htm\">gone</a> "
                         "<a href=\"b.htm\">on</a></p></body></html>";
        const QString path = compileHelp(dir, files);
        QVERIFY(!path.isEmpty());
        HelpWindow window;
        QVERIFY(window.openFile(path));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTextBrowser* browser = browserOf(&window);

        const std::optional<QPoint> gone = linkPoint(browser, "gone.htm");
        QVERIFY(gone);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, *gone);
        QCOMPARE(window.currentTopic(), QString("a.htm"));
        QVERIFY(browser->toPlainText().contains("Page A"));

        // The second link shows that the dead one left the page working, with its links still
        // resolved against a.htm.
        const std::optional<QPoint> on = linkPoint(browser, "b.htm");
        QVERIFY(on);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, *on);
        QTRY_COMPARE(window.currentTopic(), QString("b.htm"));
    }

    void resourcesComeFromTheFile()
    {
        HelpWindow window;
        QVERIFY(window.openFile(kHelpFile, "taking_test.htm"));
        QTextBrowser* browser = browserOf(&window);

        // The relative name is resolved against the page shown. The picture comes back as the
        // stored bytes, not as a decoded image, so it is decoded here to check its size.
        const QVariant picture = browser->loadResource(QTextDocument::ImageResource, QUrl("buttonbar.png"));
        QCOMPARE(picture.userType(), int(QMetaType::QByteArray));
        const QImage image = QImage::fromData(picture.toByteArray());
        QCOMPARE(image.size(), QSize(496, 40));

        const QVariant css = browser->loadResource(QTextDocument::StyleSheetResource, QUrl("help.css"));
        QVERIFY(css.toString().contains("body"));

        // The document finds the picture by the name the page gives it.
        QVERIFY(browser->document()->resource(QTextDocument::ImageResource, QUrl("buttonbar.png")).isValid());

        QVERIFY(browser->loadResource(QTextDocument::ImageResource, QUrl("nothere.png")).isNull());
        // This file exists on disk, yet nothing is returned: pages get their resources from the
        // help file and not from the local file system.
        QVERIFY(browser->loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(kHelpFile)).isNull());
    }

    void serviceShowsHelp_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("expected");
        QTest::newRow("contents") << "" << "index.htm";
        QTest::newRow("disclaimer") << kLicence << kLicence;
        QTest::newRow("topic with leading slash") << "/exam_reports.htm" << "exam_reports.htm";
    }

    void serviceShowsHelp()
    {
        QFETCH(QString, topic);
        QFETCH(QString, expected);
        // An empty topic in the row stands for the Contents command, which calls a different
        // method of the service.
        if (topic.isEmpty())
            HelpService::current().showContents(kHelpFile);
        else
            HelpService::current().showTopic(kHelpFile, topic);

        const QList<HelpWindow*> windows = helpWindows();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.first()->isVisible());
        QCOMPARE(windows.first()->currentTopic(), expected);
        QCOMPARE(windows.first()->windowTitle(), QString("Tessaro Trainer Help"));
        // Success must be silent, so any message box recorded by the scripted service is a
        // failure.
        QVERIFY(m_msgs->shown.isEmpty());
    }

    void serviceShowsNothingWhenFileOrTopicIsMissing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("topic");
        QTest::newRow("contents of a missing file") << "missing.chm" << "";
        QTest::newRow("topic of a missing file") << "missing.chm" << kLicence;
        QTest::newRow("missing topic") << kHelpFile << "nothere.htm";
        // A single space, because an empty string would select showContents() in the test below.
        QTest::newRow("empty topic") << kHelpFile << " ";
    }

    void serviceShowsNothingWhenFileOrTopicIsMissing()
    {
        QFETCH(QString, file);
        QFETCH(QString, topic);
        QTemporaryDir dir;
        // Puts a relative name into a fresh, empty directory, where it is certain not to exist;
        // the shipped file's absolute path is used as it is.
        const QString path = QFileInfo(file).isAbsolute() ? file : dir.filePath(file);
        if (topic.isEmpty())
            HelpService::current().showContents(path);
        else
            HelpService::current().showTopic(path, topic);
        // Both checks are needed: the first finds any window on screen, the second a help window
        // that was created but left hidden.
        QVERIFY(visibleWindows().isEmpty());
        QVERIFY(helpWindows().isEmpty());
        QVERIFY(m_msgs->shown.isEmpty());
    }

    void serviceReusesItsWindow()
    {
        HelpService& help = HelpService::current();
        help.showContents(kHelpFile);
        QCOMPARE(helpWindows().size(), 1);
        HelpWindow* window = helpWindows().first();

        help.showTopic(kHelpFile, kLicence);
        // Comparing with the earlier pointer shows that the same window was used again, not that
        // one window replaced another.
        QCOMPARE(helpWindows(), QList<HelpWindow*>{window});
        QCOMPARE(window->currentTopic(), kLicence);

        // With a window already open, a missing topic changes nothing: the window stays up with
        // the page it had.
        help.showTopic(kHelpFile, "nothere.htm");
        QCOMPARE(window->currentTopic(), kLicence);
        QVERIFY(window->isVisible());

        // Closing only hides the window. The pointer is used again below, so a window that deleted
        // itself on closing would break this test as well as the reuse.
        window->close();
        QVERIFY(!window->isVisible());
        help.showContents(kHelpFile);
        QCOMPARE(helpWindows(), QList<HelpWindow*>{window});
        QVERIFY(window->isVisible());
        // Opening the contents again returns to the default topic and does not resume at the
        // licence page shown before the close.
        QCOMPARE(window->currentTopic(), QString("index.htm"));
        QVERIFY(m_msgs->shown.isEmpty());
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
