#pragma once
// Tree-view questions (TW): a two-level tree of nodes and a list of answer
// items; the candidate puts items under sub-nodes with "<<" and takes them out
// with ">>". Leaving the question stores the placement in TvwAnsSelected.
//
// Node keys tell a node's kind: "RC<Nodeid>" a top node, "P<Nodeid>" a sub-node,
// "P<LinkNodeid>CH<AnsId>" a placed item.

#include "QuestionTypeHandler.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class VbLabel;

class TreeViewQuestion : public QuestionTypeHandler {
public:
    explicit TreeViewQuestion(ExamWindow& exam);

    void Display() override { DispTreeViewQues(); }
    void Save() override { SaveTreeViewAns(); }
    void Clear() override { Cleartreelist(); }
    void ShowAnswer() override { ShowTreeViewAns(); }
    void HideAnswer() override { HideTreeViewAns(); }
    void Reset() override;
    void Relayout() override;
    void ResetScrollBars() override;

    void DispTreeViewQues();
    void DispTreeViewQusText();
    int FindTreeAnsIndex(int intAnsId) const;
    void SetTreeViewScroll();
    void TvwQuestion_NodeClick(QTreeWidgetItem* node);
    void cmdtreeadd_Click();
    void cmdtreeremove_Click();
    void SaveTreeViewAns();
    void Cleartreelist();
    void ShowTreeViewAns();
    void HideTreeViewAns();
    void VSctreeview_Change();

    // The node of a key, or null.
    QTreeWidgetItem* Node(const QString& key) const { return mNodes.value(key); }
    // Keys of every node, in the order they were added.
    const QStringList& NodeKeys() const { return mKeyOrder; }
    static QString KeyOf(const QTreeWidgetItem* node);
    static int TagOf(const QTreeWidgetItem* node);
    // The image list's pictures: 1 top node, 2 sub-node, 3 placed item.
    QIcon ImageList1(int picture) const { return mImages.value(picture - 1); }

    // Layout figures, in twips.
    static constexpr int kPanelLeft = 120;
    static constexpr int kPanelTop = 2160;
    static constexpr int kPanelWidth = 11175;
    static constexpr int kPanelHeight = 4695;
    static constexpr int kBarLeft = 10920;
    static constexpr int kBarWidth = 255;
    static constexpr int kScrollStep = 360;
    static constexpr int kTextMargin = 1860;  // question text = panel width less this
    static constexpr int kTreeGap = 100;      // text bottom to the tree and "<<"
    static constexpr int kRemoveGap = 960;    // text bottom to ">>"
    static constexpr int kButtonHeight = 615;  // "<<" and ">>" as designed
    static constexpr int kButtonGap = kRemoveGap - kTreeGap - kButtonHeight;  // "<<" bottom to ">>"
    static constexpr int kListGapScrolled = 100;  // the list under the text once scrolled

    VbLabel* lbltreequs;
    QTreeWidget* TvwQuestion;
    QPushButton* cmdtreeadd;
    QPushButton* cmdtreeremove;
    QListWidget* lstanswer;
    QString mstrTreeSelKey;
    QList<int> mintTreeQusTop{0};

private:
    struct Placed {
        QString parentKey;
        int ansId;
        QString text;
    };

    // Adds a node; false (nothing added) when the parent is missing or the key taken.
    bool AddNode(const QString& parentKey, const QString& key, const QString& text, int picture, int tag);
    void RemoveNode(const QString& key);
    void ShowKeyHighlighted();
    void RemovePlacedItems();
    QList<Placed> PlacedItems() const;
    void PlaceControls(int textBottom, int listGap);
    int ContentBottom() const;

    QHash<QString, QTreeWidgetItem*> mNodes;
    QStringList mKeyOrder;
    QList<QIcon> mImages;
    // Show Ans off: the placement from before Show Ans, with each item the
    // candidate placed or removed while the answer showed as the candidate left it.
    void PutBackPlacement();
    void ForgetPlacement();

    QList<Placed> mBeforeShow;  // the candidate's placement while Show Ans is on
    QSet<QString> mMovedWhileShown;  // keys of items placed or removed while it is on
    bool mShown = false;
};
