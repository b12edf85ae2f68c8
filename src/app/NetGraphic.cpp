#include "NetGraphic.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStaticText>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoCommand>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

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
constexpr double ArrowGap = 6; // pixels kept free around a point at each end
constexpr int PickReach = 6;   // pixels around a point's centre that pick it

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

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

} // namespace

// The plane: the points and arrows as the window last took them from the room, drawn in the
// present range. While a point is dragged, everything else is a picture taken when the drag
// began; only the point and the arrows that move with it are drawn at each step.
class TNetGraphicForm::TPlane : public QWidget {
public:
    struct Point {
        TNetItem Item;
        TGridPos Pos;
        QStaticText Label;
    };

    explicit TPlane(QWidget *parent) : QWidget(parent)
    {
        setObjectName("NetGraphicView");
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(120, 90);
    }

    TPlotRange Range;

    // Takes every point and arrow from the room.
    void Build(const TRoom &room)
    {
        EndDrag();
        points_.clear();
        selected_ = -1;
        points_.reserve(static_cast<std::size_t>(room.NodeCount() + room.PathCount()));
        for (int i = 0; i < room.NodeCount(); ++i)
            points_.push_back({{TNetItem::Node, i}, room.Node(i)->GridPos, label(room.Node(i)->Name)});
        for (int i = 0; i < room.PathCount(); ++i)
            points_.push_back({{TNetItem::Path, i}, room.Path(i)->GridPos, label(room.Path(i)->Name)});
        arrows_ = NetArrows(room);
        arrowsOfPath_.assign(static_cast<std::size_t>(room.PathCount()), {-1, -1});
        for (std::size_t a = 0; a < arrows_.size(); ++a)
            arrowsOfPath_[static_cast<std::size_t>(arrows_[a].Path)][static_cast<std::size_t>(arrows_[a].End)] =
                static_cast<int>(a);
        nodeCount_ = room.NodeCount();
        update();
    }

    // Plane to widget pixels: x to the right, y upwards, the range filling the widget.
    QTransform ToPixels() const
    {
        const double w = Range.XMax - Range.XMin, h = Range.YMax - Range.YMin;
        if (w <= 0 || h <= 0)
            return {};
        const double sx = width() / w, sy = height() / h;
        return QTransform(sx, 0, 0, -sy, -Range.XMin * sx, Range.YMax * sy);
    }
    QPointF Pixel(const TGridPos &pos) const { return ToPixels().map(QPointF(pos.X, pos.Y)); }
    QPointF PlaneAt(const QPoint &at) const { return ToPixels().inverted().map(QPointF(at)); }

    // The point under the pixel (the one drawn last when they overlap), or none.
    std::optional<TNetItem> PointAt(const QPoint &at) const
    {
        const QTransform t = ToPixels();
        for (auto p = points_.rbegin(); p != points_.rend(); ++p) {
            const QPointF d = t.map(QPointF(p->Pos.X, p->Pos.Y)) - QPointF(at);
            if (std::abs(d.x()) <= PickReach && std::abs(d.y()) <= PickReach)
                return p->Item;
        }
        return std::nullopt;
    }

    void Select(TNetItem item)
    {
        selected_ = indexOf(item);
        update();
    }

    // A drag of `item` begins: what does not move with it becomes a picture.
    void BeginDrag(TNetItem item, const std::vector<int> &paths)
    {
        dragged_ = indexOf(item);
        live_.clear();
        for (int path : paths)
            for (int a : arrowsOfPath_[static_cast<std::size_t>(path)])
                if (a >= 0)
                    live_.push_back(a);
        std::sort(live_.begin(), live_.end());
        still_ = QPixmap(size() * devicePixelRatioF());
        still_.setDevicePixelRatio(devicePixelRatioF());
        QPainter painter(&still_);
        paintAll(painter, true);
    }

    // The dragged point and its paths' arrows moved in the room.
    void Moved(const TRoom &room, TNetItem item, const std::vector<int> &paths)
    {
        if (const int i = indexOf(item); i >= 0)
            points_[static_cast<std::size_t>(i)].Pos = ItemPosition(room, item);
        for (int path : paths)
            for (const TNetArrow &arrow : PathArrows(room, path))
                if (const int a = arrowsOfPath_[static_cast<std::size_t>(path)][static_cast<std::size_t>(arrow.End)];
                    a >= 0)
                    arrows_[static_cast<std::size_t>(a)] = arrow;
        update();
    }

    void EndDrag()
    {
        dragged_ = -1;
        live_.clear();
        still_ = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (dragged_ >= 0 && !still_.isNull()) {
            painter.drawPixmap(0, 0, still_);
            // Smoothing is left off for the moving arrows: a point that ends hundreds of them
            // keeps pace with the pointer; the release draws them smooth again.
            const QTransform t = ToPixels();
            std::vector<TNetArrow> moving;
            moving.reserve(live_.size());
            for (int a : live_)
                moving.push_back(arrows_[static_cast<std::size_t>(a)]);
            drawArrows(painter, t, moving);
            painter.setRenderHint(QPainter::Antialiasing);
            drawPoint(painter, t, points_[static_cast<std::size_t>(dragged_)], dragged_ == selected_);
            return;
        }
        paintAll(painter, false);
    }

private:
    QStaticText label(const std::string &name) const
    {
        QStaticText text(qs(name));
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font());
        return text;
    }

    int indexOf(TNetItem item) const
    {
        const int at = item.Kind == TNetItem::Node ? item.Index : nodeCount_ + item.Index;
        return at >= 0 && at < static_cast<int>(points_.size()) && points_[static_cast<std::size_t>(at)].Item == item
                   ? at
                   : -1;
    }

    // Everything; without the dragged point and its arrows when `still` (the drag's picture).
    void paintAll(QPainter &painter, bool still)
    {
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        const QTransform t = ToPixels();
        std::vector<TNetArrow> shown;
        shown.reserve(arrows_.size());
        for (std::size_t a = 0; a < arrows_.size(); ++a)
            if (!still || !std::binary_search(live_.begin(), live_.end(), static_cast<int>(a)))
                shown.push_back(arrows_[a]);
        drawArrows(painter, t, shown);
        for (std::size_t i = 0; i < points_.size(); ++i)
            if (!still || static_cast<int>(i) != dragged_)
                drawPoint(painter, t, points_[i], static_cast<int>(i) == selected_);
    }

    // Blue lines from one point to the other with 10 x 10 heads, stopping short of both
    // points; drawn together, lines first.
    template <class Arrows> static void drawArrows(QPainter &painter, const QTransform &t, const Arrows &arrows)
    {
        std::vector<QLineF> lines;
        std::vector<std::array<QPointF, 3>> heads;
        lines.reserve(arrows.size());
        heads.reserve(arrows.size());
        for (const TNetArrow &arrow : arrows) {
            const QPointF a = t.map(QPointF(arrow.From.X, arrow.From.Y));
            const QPointF b = t.map(QPointF(arrow.To.X, arrow.To.Y));
            const double length = QLineF(a, b).length();
            if (length < 2 * ArrowGap + 1)
                continue; // the points overlap: no room for an arrow
            const QPointF u = (b - a) / length;
            const QPointF n(-u.y(), u.x());
            const QPointF tip = b - u * ArrowGap;
            const QPointF base = tip - u * std::min(HeadLength, length - 2 * ArrowGap);
            lines.emplace_back(a + u * ArrowGap, base);
            heads.push_back({tip, base + n * (HeadWidth / 2), base - n * (HeadWidth / 2)});
        }
        painter.setPen(QPen(ArrowColor, 0));
        if (painter.testRenderHint(QPainter::Antialiasing)) {
            painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        } else {
            // whole pixels take the raster engine's quick line path
            std::vector<QLine> whole;
            whole.reserve(lines.size());
            for (const QLineF &line : lines)
                whole.push_back(line.toLine());
            painter.drawLines(whole.data(), static_cast<int>(whole.size()));
        }
        QPainterPath fill; // one fill for all heads: far cheaper than one call each
        for (const auto &head : heads) {
            fill.moveTo(head[0]);
            fill.lineTo(head[1]);
            fill.lineTo(head[2]);
            fill.closeSubpath();
        }
        fill.setFillRule(Qt::WindingFill);
        painter.fillPath(fill, ArrowColor);
    }

    // A node is a red circle with its name to the left (its arrows leave to the right); a path
    // is a small dark square with its name to the right, a little above the point so that a
    // level arrow through it does not strike the name out.
    void drawPoint(QPainter &painter, const QTransform &t, const Point &p, bool selected) const
    {
        const QPointF at = t.map(QPointF(p.Pos.X, p.Pos.Y));
        const bool node = p.Item.Kind == TNetItem::Node;
        const QColor fill = node ? NodeColor : PathColor;
        painter.setPen(selected ? QPen(Qt::black, 2.5) : QPen(fill.darker(150), 1));
        painter.setBrush(fill);
        if (node)
            painter.drawEllipse(at, NodeRadius, NodeRadius);
        else
            painter.drawRect(QRectF(at.x() - PathHalfSide, at.y() - PathHalfSide, 2 * PathHalfSide, 2 * PathHalfSide));
        const QSizeF text = p.Label.size();
        painter.setPen(Qt::black);
        if (node)
            painter.drawStaticText(QPointF(at.x() - NodeRadius - 3 - text.width(), at.y() - text.height() / 2),
                                   p.Label);
        else
            painter.drawStaticText(QPointF(at.x() + PathHalfSide + 2, at.y() - text.height()), p.Label);
    }

    std::vector<Point> points_; // nodes, then paths, in list order
    std::vector<TNetArrow> arrows_;
    std::vector<std::array<int, 2>> arrowsOfPath_; // per path: its A and B arrows (or -1)
    int nodeCount_ = 0;
    int selected_ = -1;
    int dragged_ = -1;
    std::vector<int> live_; // arrows that move with the dragged point, ascending
    QPixmap still_;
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

    plane_ = new TPlane(this);
    plane_->installEventFilter(this);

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
    tabs_->addTab(plane_, tr("Graphic"));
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

TPlotRange TNetGraphicForm::Range() const
{
    return plane_->Range;
}

QPoint TNetGraphicForm::PixelOf(const TGridPos &pos) const
{
    return plane_->Pixel(pos).toPoint();
}

// ---- building --------------------------------------------------------------------------------

void TNetGraphicForm::documentChanged(const TDocChange &change)
{
    if (change.Has(TDocChange::Replaced))
        fitNext_ = true;
    if (!change.Has(TDocChange::Network))
        return;
    if (ownEdit_) {
        // A drag that ended here: the plane shows it already.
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
    dragging_ = false;
    TRoom &room = session_.Document().Room();
    PlaceUnplacedItems(room);
    plane_->Build(room);
    built_ = true;
    refreshLists();
    if (fitNext_) {
        fitNext_ = false;
        ZoomFit();
    }
}

void TNetGraphicForm::refreshLists()
{
    if (!session_.Document().HasRoom())
        return;
    const TRoom &room = session_.Document().Room();
    fillList(*pathList_, PathPositionRows(room));
    fillList(*nodeList_, NodePositionRows(room));
}

// ---- the tool bar ----------------------------------------------------------------------------

void TNetGraphicForm::ZoomFit()
{
    if (!session_.Document().HasRoom())
        return;
    if (const std::optional<TPlotRange> fit = ::ZoomToFit(session_.Document().Room()))
        plane_->Range = *fit;
    plane_->update();
}

void TNetGraphicForm::ZoomCloser()
{
    plane_->Range = ::ZoomIn(plane_->Range);
    plane_->update();
}

void TNetGraphicForm::ZoomFarther()
{
    plane_->Range = ::ZoomOut(plane_->Range);
    plane_->update();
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

void TNetGraphicForm::pointerPressed(const QPoint &at)
{
    if (!built_ || !session_.Document().HasRoom())
        return;
    const std::optional<TNetItem> item = plane_->PointAt(at);
    if (!item)
        return;
    const TRoom &room = session_.Document().Room();
    plane_->Select(*item);
    panels_[1]->setText(qs(NetItemStatusText(room, *item)));
    if (!session_.IsBusy()) {
        dragging_ = true;
        dragItem_ = *item;
        dragStart_ = GridPositions(room);
        plane_->BeginDrag(*item, PathsMovedWith(room, *item));
    }
    const QString name = qs(item->Kind == TNetItem::Node ? room.Node(item->Index)->Name : room.Path(item->Index)->Name);
    if (item->Kind == TNetItem::Node)
        emit nodeClicked(name);
    else
        emit pathClicked(name);
}

void TNetGraphicForm::pointerMoved(const QPoint &at)
{
    const QPointF plane = plane_->PlaneAt(at);
    const TGridPos cell = PointerCell(plane.x(), plane.y());
    panels_[0]->setText(qs(PointerText(cell)));
    if (!dragging_)
        return;
    TRoom &room = session_.Document().Room();
    if (ItemPosition(room, dragItem_) == cell)
        return;
    plane_->Moved(room, dragItem_, MoveNetItem(room, dragItem_, cell));
}

void TNetGraphicForm::pointerReleased()
{
    if (!dragging_)
        return;
    dragging_ = false;
    plane_->EndDrag();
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
    const std::string &name =
        dragItem_.Kind == TNetItem::Node ? room.Node(dragItem_.Index)->Name : room.Path(dragItem_.Index)->Name;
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
    if (watched == plane_) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseMove:
            pointerMoved(mouse->position().toPoint());
            return true;
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                pointerPressed(mouse->position().toPoint());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (mouse->button() == Qt::LeftButton) {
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
