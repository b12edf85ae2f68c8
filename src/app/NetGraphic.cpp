#include "NetGraphic.h"

#include <QAction>
#include <QEvent>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoCommand>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Room.h"
#include "loads/ui/DocumentSession.h"

namespace {

const QColor NodeColor(Qt::red);
const QColor PathColor(40, 40, 40);
const QColor ArrowColor(Qt::blue);
constexpr double NodeRadius = 5;   // pixels
constexpr double PathHalfSide = 4; // pixels
constexpr double HeadLength = 10;  // pixels, the arrow heads are 10 x 10
constexpr double HeadWidth = 10;
constexpr double ArrowGap = 6;     // pixels kept free around a point at each end

// Data keys of a point item: its kind and its list index.
constexpr int KindKey = 0;
constexpr int IndexKey = 1;

QString qs(const std::string &text) { return QString::fromStdString(text); }

// One position list of the "Private" tab.
QTreeWidget *positionList(const QString &objectName, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(objectName);
    list->setColumnCount(2);
    list->setHeaderLabels({QObject::tr("Name"), QObject::tr("Position")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setStretchLastSection(false);
    return list;
}

void fillList(QTreeWidget &list, const std::vector<TPositionRow> &rows)
{
    list.clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const TPositionRow &row : rows)
        items << new QTreeWidgetItem(QStringList{qs(row.Name), qs(row.Position)});
    list.addTopLevelItems(items);
}

// Every position back as it was, and forth as it became: a drag of one point or "Reset".
class TGridLayoutCommand : public QUndoCommand {
public:
    TGridLayoutCommand(TDocumentSession &session, const QString &text, std::vector<TGridPos> before,
                       std::vector<TGridPos> after)
        : QUndoCommand(text), session_(session), before_(std::move(before)), after_(std::move(after))
    {
    }
    void redo() override { put(after_); }
    void undo() override { put(before_); }

private:
    void put(const std::vector<TGridPos> &positions)
    {
        SetGridPositions(session_.Document().Room(), positions);
        session_.Edited(TDocChange::Network);
    }
    TDocumentSession &session_;
    std::vector<TGridPos> before_, after_;
};

// The plane: built to fit the range again whenever its size changes.
class TPlaneView : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;
    std::function<void()> Resized;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QGraphicsView::resizeEvent(event);
        if (Resized)
            Resized();
    }
};

} // namespace

// An arrow between two scene points, drawn in device pixels so that its head keeps its size
// at every zoom; it stops short of the points at both ends.
class TNetGraphicForm::TArrowItem : public QGraphicsItem {
public:
    TArrowItem(const QPointF &from, const QPointF &to) : from_(from), to_(to) { setZValue(0); }
    void SetEnds(const QPointF &from, const QPointF &to)
    {
        if (from == from_ && to == to_)
            return;
        prepareGeometryChange();
        from_ = from;
        to_ = to;
    }
    // The head's reach beyond the line, in scene units (pixels over the present scale).
    void SetMargin(double margin)
    {
        prepareGeometryChange();
        margin_ = margin;
    }
    QRectF boundingRect() const override
    {
        return QRectF(from_, to_).normalized().adjusted(-margin_, -margin_, margin_, margin_);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QTransform t = painter->worldTransform();
        const QPointF a = t.map(from_), b = t.map(to_);
        const double length = QLineF(a, b).length();
        if (length < 2 * ArrowGap + 1)
            return; // the points overlap: no room for an arrow
        const QPointF u = (b - a) / length;
        const QPointF n(-u.y(), u.x());
        const QPointF start = a + u * ArrowGap;
        const QPointF tip = b - u * ArrowGap;
        const QPointF base = tip - u * std::min(HeadLength, length - 2 * ArrowGap);
        painter->save();
        painter->resetTransform();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ArrowColor, 1));
        painter->drawLine(start, base);
        painter->setBrush(ArrowColor);
        painter->drawPolygon(QPolygonF{tip, base + n * (HeadWidth / 2), base - n * (HeadWidth / 2)});
        painter->restore();
    }

private:
    QPointF from_, to_;
    double margin_ = 1;
};

TNetGraphicForm::TNetGraphicForm(TDocumentSession &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName("NetGraphicForm");
    setWindowTitle(tr("Network Graphic"));

    auto *tools = new QToolBar(this);
    tools->setObjectName("NetGraphicTools");
    const struct {
        const char *id, *text;
        void (TNetGraphicForm::*run)();
    } buttons[] = {
        {"ActionGraphicRefresh", "Refresh graphic", &TNetGraphicForm::RefreshGraphic},
        {"ActionGraphicReset", "Reset", &TNetGraphicForm::ResetLayout},
        {"ActionZoomToFit", "Zoom To Fit", &TNetGraphicForm::ZoomFit},
        {"ActionZoomIn", "ZoomIn", &TNetGraphicForm::ZoomCloser},
        {"ActionZoomOut", "Zoom Out", &TNetGraphicForm::ZoomFarther},
    };
    for (const auto &b : buttons) {
        QAction *action = tools->addAction(tr(b.text));
        action->setObjectName(b.id);
        connect(action, &QAction::triggered, this, b.run);
    }

    scene_ = new QGraphicsScene(this);
    auto *plane = new TPlaneView(scene_);
    plane->Resized = [this] { applyRange(); };
    view_ = plane;
    view_->setObjectName("NetGraphicView");
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setBackgroundBrush(Qt::white);
    view_->setMouseTracking(true);
    view_->viewport()->setMouseTracking(true);
    view_->viewport()->installEventFilter(this);

    auto *lists = new QWidget;
    auto *listLayout = new QHBoxLayout(lists);
    pathList_ = positionList("PathList", lists);
    nodeList_ = positionList("NodeList", lists);
    for (auto [caption, list] : {std::pair{tr("Path List"), pathList_}, std::pair{tr("Node List"), nodeList_}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(caption, lists));
        column->addWidget(list);
        listLayout->addLayout(column);
    }

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("NetGraphicTabs");
    tabs_->addTab(view_, tr("Graphic"));
    tabs_->addTab(lists, tr("Private"));

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(status);
        panels_[i]->setObjectName(QStringLiteral("GraphicPanel%1").arg(i));
        panels_[i]->setMinimumWidth(140);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
    }
    status->addWidget(panels_[0]);
    status->addWidget(panels_[1], 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(tabs_, 1);
    layout->addWidget(status);

    connect(&session_, &TDocumentSession::changed, this, &TNetGraphicForm::documentChanged);
}

TNetGraphicForm::~TNetGraphicForm() = default;

QString TNetGraphicForm::PanelText(int panel) const
{
    return panel >= 0 && panel < 2 ? panels_[panel]->text() : QString();
}

// ---- building --------------------------------------------------------------------------------

void TNetGraphicForm::documentChanged(const TDocChange &change)
{
    if (change.Has(TDocChange::Replaced))
        fitNext_ = true;
    if (!change.Has(TDocChange::Network))
        return;
    if (ownEdit_) {
        // A drag that ended here: the scene shows it already.
        refreshLists();
        return;
    }
    built_ = false;
    if (isVisible())
        RefreshGraphic();
}

void TNetGraphicForm::RefreshGraphic()
{
    if (!session_.Document().HasRoom())
        return;
    PlaceUnplacedItems(session_.Document().Room());
    buildScene();
    refreshLists();
    if (fitNext_) {
        fitNext_ = false;
        ZoomFit();
    } else {
        applyRange();
    }
}

void TNetGraphicForm::buildScene()
{
    const TRoom &room = session_.Document().Room();
    dragging_ = false;
    selected_ = nullptr;
    scene_->clear();
    nodePoints_.clear();
    pathPoints_.clear();
    arrows_[0].assign(static_cast<std::size_t>(room.PathCount()), nullptr);
    arrows_[1].assign(static_cast<std::size_t>(room.PathCount()), nullptr);

    auto addPoint = [this](QAbstractGraphicsShapeItem *point, TNetItem::TKind kind, int index,
                           const std::string &name, const TGridPos &pos) {
        point->setFlag(QGraphicsItem::ItemIgnoresTransformations);
        point->setData(KindKey, int(kind));
        point->setData(IndexKey, index);
        point->setPos(ScenePos(pos));
        point->setZValue(2);
        // The arrows leave a node to the right and reach a path from the left: a node's
        // name stands to its left, a path's to its right, a little above the point so that a
        // level arrow through the point does not strike it out.
        auto *label = new QGraphicsSimpleTextItem(qs(name), point);
        const QRectF text = label->boundingRect();
        if (kind == TNetItem::Node)
            label->setPos(-NodeRadius - 3 - text.width(), -text.height() / 2);
        else
            label->setPos(PathHalfSide + 2, -text.height());
        scene_->addItem(point);
        return point;
    };
    for (int i = 0; i < room.NodeCount(); ++i) {
        auto *point = new QGraphicsEllipseItem(-NodeRadius, -NodeRadius, 2 * NodeRadius, 2 * NodeRadius);
        point->setBrush(NodeColor);
        point->setPen(QPen(NodeColor.darker(150), 1));
        nodePoints_.push_back(addPoint(point, TNetItem::Node, i, room.Node(i)->Name, room.Node(i)->GridPos));
    }
    for (int i = 0; i < room.PathCount(); ++i) {
        auto *point = new QGraphicsRectItem(-PathHalfSide, -PathHalfSide, 2 * PathHalfSide, 2 * PathHalfSide);
        point->setBrush(PathColor);
        point->setPen(QPen(PathColor, 1));
        pathPoints_.push_back(addPoint(point, TNetItem::Path, i, room.Path(i)->Name, room.Path(i)->GridPos));
    }
    for (const TNetArrow &arrow : NetArrows(room)) {
        auto *item = new TArrowItem(ScenePos(arrow.From), ScenePos(arrow.To));
        scene_->addItem(item);
        arrows_[arrow.End][static_cast<std::size_t>(arrow.Path)] = item;
    }
    built_ = true;
}

void TNetGraphicForm::refreshLists()
{
    if (!session_.Document().HasRoom())
        return;
    const TRoom &room = session_.Document().Room();
    fillList(*pathList_, PathPositionRows(room));
    fillList(*nodeList_, NodePositionRows(room));
}

void TNetGraphicForm::updateArrows(int path)
{
    for (const TNetArrow &arrow : PathArrows(session_.Document().Room(), path))
        if (TArrowItem *item = arrows_[arrow.End][static_cast<std::size_t>(path)])
            item->SetEnds(ScenePos(arrow.From), ScenePos(arrow.To));
}

// ---- the plane ---------------------------------------------------------------------------------

void TNetGraphicForm::applyRange()
{
    // The range fills the view: x to the right, y upwards (the scene's y is the plane's -y).
    const QRectF shown(range_.XMin, -range_.YMax, range_.XMax - range_.XMin, range_.YMax - range_.YMin);
    const QSize size = view_->viewport()->size();
    if (shown.width() <= 0 || shown.height() <= 0 || size.isEmpty())
        return;
    const double sx = size.width() / shown.width();
    const double sy = size.height() / shown.height();
    scene_->setSceneRect(shown);
    view_->setTransform(QTransform::fromScale(sx, sy));
    view_->centerOn(shown.center());
    const double margin = (HeadWidth / 2 + 2) / std::min(sx, sy);
    for (const auto &end : arrows_)
        for (TArrowItem *arrow : end)
            if (arrow)
                arrow->SetMargin(margin);
}

void TNetGraphicForm::ZoomFit()
{
    if (!session_.Document().HasRoom())
        return;
    if (const std::optional<TPlotRange> fit = ::ZoomToFit(session_.Document().Room()))
        range_ = *fit;
    applyRange();
}

void TNetGraphicForm::ZoomCloser()
{
    range_ = ::ZoomIn(range_);
    applyRange();
}

void TNetGraphicForm::ZoomFarther()
{
    range_ = ::ZoomOut(range_);
    applyRange();
}

void TNetGraphicForm::ResetLayout()
{
    if (!session_.Document().HasRoom() || session_.IsBusy())
        return;
    std::vector<TGridPos> before = GridPositions(session_.Document().Room());
    std::vector<TGridPos> after(before.size());
    ownEdit_ = true;
    session_.Push(new TGridLayoutCommand(session_, tr("Reset graphic"), std::move(before), std::move(after)));
    ownEdit_ = false;
    RefreshGraphic();
    ZoomFit();
}

// ---- the pointer ---------------------------------------------------------------------------

QGraphicsItem *TNetGraphicForm::pointAt(const QPoint &viewportPos) const
{
    for (QGraphicsItem *item : view_->items(viewportPos))
        if (item->data(KindKey).isValid())
            return item;
    return nullptr;
}

void TNetGraphicForm::select(QGraphicsItem *point)
{
    auto setPenWidth = [](QGraphicsItem *item, qreal width) {
        if (auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(item)) {
            QPen pen = shape->pen();
            pen.setWidthF(width);
            pen.setColor(width > 1 ? Qt::black : shape->brush().color().darker(150));
            shape->setPen(pen);
        }
    };
    if (selected_)
        setPenWidth(selected_, 1);
    selected_ = point;
    if (selected_)
        setPenWidth(selected_, 2.5);
}

void TNetGraphicForm::pointerPressed(const QPoint &viewportPos)
{
    if (!built_ || !session_.Document().HasRoom())
        return;
    QGraphicsItem *point = pointAt(viewportPos);
    if (!point)
        return;
    const TNetItem item{TNetItem::TKind(point->data(KindKey).toInt()), point->data(IndexKey).toInt()};
    const TRoom &room = session_.Document().Room();
    select(point);
    panels_[1]->setText(qs(NetItemStatusText(room, item)));
    if (!session_.IsBusy()) {
        dragging_ = true;
        dragItem_ = item;
        dragStart_ = GridPositions(room);
    }
    const QString name =
        qs(item.Kind == TNetItem::Node ? room.Node(item.Index)->Name : room.Path(item.Index)->Name);
    if (item.Kind == TNetItem::Node)
        emit nodeClicked(name);
    else
        emit pathClicked(name);
}

void TNetGraphicForm::pointerMoved(const QPoint &viewportPos)
{
    const QPointF scene = view_->mapToScene(viewportPos);
    const TGridPos cell = PointerCell(scene.x(), -scene.y());
    panels_[0]->setText(qs(PointerText(cell)));
    if (!dragging_)
        return;
    TRoom &room = session_.Document().Room();
    if (ItemPosition(room, dragItem_) == cell)
        return;
    const std::vector<int> touched = MoveNetItem(room, dragItem_, cell);
    const std::vector<QGraphicsItem *> &points = dragItem_.Kind == TNetItem::Node ? nodePoints_ : pathPoints_;
    points[static_cast<std::size_t>(dragItem_.Index)]->setPos(ScenePos(ItemPosition(room, dragItem_)));
    for (int path : touched)
        updateArrows(path);
}

void TNetGraphicForm::pointerReleased()
{
    if (!dragging_)
        return;
    dragging_ = false;
    TRoom &room = session_.Document().Room();
    std::vector<TGridPos> end = GridPositions(room);
    if (end == dragStart_)
        return;
    if (session_.IsBusy()) {
        // nothing may change the room under a solve: the point goes back
        SetGridPositions(room, dragStart_);
        RefreshGraphic();
        return;
    }
    const std::string &name = dragItem_.Kind == TNetItem::Node ? room.Node(dragItem_.Index)->Name
                                                               : room.Path(dragItem_.Index)->Name;
    ownEdit_ = true;
    session_.Push(new TGridLayoutCommand(session_, tr("Move %1").arg(qs(name)), std::move(dragStart_), std::move(end)));
    ownEdit_ = false;
    dragStart_.clear();
}

// ---- events ----------------------------------------------------------------------------------

void TNetGraphicForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!built_ || fitNext_)
        RefreshGraphic();
}

bool TNetGraphicForm::event(QEvent *event)
{
    // A floating graphic builds itself again each time it is activated.
    if (event->type() == QEvent::WindowActivate && isWindow() && !dragging_)
        RefreshGraphic();
    return QWidget::event(event);
}

bool TNetGraphicForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            pointerMoved(static_cast<QMouseEvent *>(event)->position().toPoint());
            return dragging_;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                pointerPressed(static_cast<QMouseEvent *>(event)->position().toPoint());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                pointerReleased();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
