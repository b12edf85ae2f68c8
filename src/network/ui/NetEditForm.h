#pragma once
// The network editor page ("Network"): the heat-flow paths beside the temperature nodes,
// with the link side of each node for the selected path, and the node and path editors, two
// always-on-top tool windows with a property grid and a detail list.
//
// Every change goes through the document session as one undo step; the windows keep names
// and list places, never pointers into the room.
#include <QString>
#include <QWidget>
#include <string>

#include "document/NetworkEdit.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTableWidget;
class QToolButton;
class TDocChange;
class TDocumentSession;
class TRoom;

// The node editor and the path editor: a drop-down of names, "Properties" and "Detail".
class TItemEditor : public QWidget {
    Q_OBJECT
public:
    TItemEditor(TDocumentSession &session, bool paths, QWidget *parent);
    // Shows the item of that name (nothing when there is none).
    void ShowItem(const QString &name);
    QString ItemName() const { return name_; }
    void Refresh();

signals:
    // The drop-down chose another item.
    void itemChosen(const QString &name);

private:
    void cellEdited(int row, int column);
    void cellOpened(int row, int column);
    void detailOpened(int row);
    // Runs `edit` on the shown item as one undo step; shows its message when it has one.
    void editItem(const QString &undoText, const std::function<std::string(TRoom &)> &edit);
    TNode *node(TRoom &room) const;
    TPath *path(TRoom &room) const;

    TDocumentSession &session_;
    bool paths_;
    QString name_;
    QComboBox *names_;
    QTableWidget *grid_;
    class QListWidget *detail_;
    std::vector<TPropRow> rows_;
    std::vector<TDetailLine> lines_;
    bool filling_ = false;
};

class TNetEditForm : public QWidget {
    Q_OBJECT
public:
    explicit TNetEditForm(TDocumentSession &session, QWidget *parent = nullptr);

    TItemEditor *NodeEditor() const { return nodeEditor_; }
    TItemEditor *PathEditor() const { return pathEditor_; }
    // Selects the item here and in its editor (the tree view, the graphic).
    void SelectPath(const QString &name);
    void SelectNode(const QString &name);
    void ShowNodeEditor();
    void ShowPathEditor();
    int SelectedPath() const;
    int SelectedNode() const;

    // The commands of the lists, as their buttons, menus and keys run them.
    void NewPath(const QString &kind); // "Wall", "Sunlit Wall", "Roof", ... "Glass", "Ventilation", "Storage"
    void AddPathLikeSelected();
    void DeleteSelectedPath();
    void NewNode(TNodeKind kind);
    void AddNodeLikeSelected();
    void DeleteSelectedNode();
    void MovePath(int delta);
    void MoveNode(int delta);
    void ReverseSelectedPath();
    // A click on the node's link image for the selected path.
    void ToggleNodeLink(int nodeIndex);

signals:
    void nodeSelected(const QString &name);
    void pathSelected(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void refreshIfStale();
    void refreshLinks();
    void documentChanged(const TDocChange &change);
    // After a creation dialog: the room's last item goes after the selection and is selected.
    void placeNewPath(int selected);
    void placeNewNode(int selected);
    void change(const QString &text, const std::function<void(TRoom &)> &edit);
    void fillPathMenu(QMenu *menu);
    void fillNodeMenu(QMenu *menu);

    TDocumentSession &session_;
    QListWidget *paths_;
    QListWidget *nodes_;
    QLabel *outLabel_;
    QLabel *inLabel_;
    QToolButton *reverse_;
    TItemEditor *nodeEditor_;
    TItemEditor *pathEditor_;
    bool filling_ = false;
};
