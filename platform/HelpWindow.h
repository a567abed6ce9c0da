#pragma once
// The suite's help viewer: the contents of a compiled help file on the left and
// its topics on the right, with pages, pictures and stylesheets read from the
// file itself so that links between topics work.

#include "ChmFile.h"

#include <QMainWindow>
#include <QString>
#include <memory>

class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QSplitter;

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Opens a help file at its default topic. False, with the window as it
    // was, when the file is missing or unreadable.
    bool openFile(const QString& path);
    // Opens a help file at `topic`. False, with the window as it was, when the
    // file or the topic is missing.
    bool openFile(const QString& path, const QString& topic);

    // Shows a topic of the open file, such as "topic.htm", "/topic.htm" or
    // "topic.htm#part". False, with nothing changed, when it is not in the file.
    bool showTopic(const QString& topic);

    // The topic on screen without the leading slash and without a #part;
    // empty while none is shown.
    QString currentTopic() const;
    QString fileName() const;

    static QString defaultTitle();

private:
    void fillContents();
    void selectCurrentTopicInContents();
    void contentsItemChosen(QTreeWidgetItem* item);

    std::unique_ptr<ChmFile> m_chm;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_contents = nullptr;
    QTextBrowser* m_browser = nullptr;
};
