#pragma once
// The "Network Graphic": every node of the room as a red point and every path as a small
// square, each with its name, and a blue arrow for each linked path end (from the A node to
// the path, from the path to the B node). A point dragged with the mouse moves to the cell
// under the pointer; its position is the item's GridPos and so goes into the room file. The
// "Private" tab lists every node and path with its position.
//
// The window works on the session's room: it keeps list indices, never pointers into the
// room, and builds its points again whenever it is shown or activated and whenever the
// session reports a change of the network or a new room. Unplaced items are placed as the
// core's PlaceUnplacedItems lays them out; that placement is written into the room silently
// (it is derived from the room and comes out the same every time). A drag and "Reset" are
// undoable edits that leave the room modified.
//
// Plane coordinates are GridPos units with y upwards. The plane is painted by the window
// itself: while a point is dragged, everything that stays still is kept as a picture and only
// the point and its arrows are drawn again, so large rooms drag smoothly.
#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

#include "engine/NetLayout.h"

class QLabel;
class QTabWidget;
class QTreeWidget;
class TDocumentSession;
struct TDocChange;

class TNetGraphicForm : public QWidget {
    Q_OBJECT
public:
    explicit TNetGraphicForm(TDocumentSession &session, QWidget *parent = nullptr);
    ~TNetGraphicForm() override;

    // ---- the tool bar -----------------------------------------------------------------------
    // "Refresh graphic": places the unplaced items, builds the points and arrows again and
    // refreshes the position lists.
    void RefreshGraphic();
    // "Reset": every item unplaced (an undoable edit), built again and fitted.
    void ResetLayout();
    // "Zoom To Fit", "ZoomIn", "Zoom Out".
    void ZoomFit();
    void ZoomCloser();
    void ZoomFarther();

    // The part of the plane shown.
    TPlotRange Range() const;
    // Panel 0: the pointer's cell; panel 1: the selected point.
    QString PanelText(int panel) const;
    // Where a plane position is drawn, in pixels of the plane widget ("NetGraphicView").
    QPoint PixelOf(const TGridPos &pos) const;

signals:
    // A point was pressed: the node or path editor, when it is open, shows that item.
    void nodeClicked(const QString &name);
    void pathClicked(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class TPlane;
    void documentChanged(const TDocChange &change);
    void refreshLists();
    void pointerMoved(const QPoint &at);
    void pointerPressed(const QPoint &at);
    void pointerReleased();

    TDocumentSession &session_;
    QTabWidget *tabs_;
    TPlane *plane_;
    QTreeWidget *pathList_;
    QTreeWidget *nodeList_;
    QLabel *panels_[2] = {};

    bool built_ = false;   // the plane shows the room as it is
    bool fitNext_ = true;  // a new room: the next build fits the plane to the points
    bool ownEdit_ = false; // a change this window pushed itself
    bool dragging_ = false;
    TNetItem dragItem_;
    std::vector<TGridPos> dragStart_; // every position when the drag began
};
