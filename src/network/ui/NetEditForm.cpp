#include "network/ui/NetEditForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "construction/Composition.h"
#include "construction/GlassType.h"
#include "construction/ui/NewGlass.h"
#include "construction/ui/StoreCalcForm.h"
#include "engine/Room.h"
#include "loads/ui/DocCommands.h"
#include "loads/ui/ProfileEdit.h"
#include "loads/ui/ProfileView.h"
#include "network/ui/NetworkDialogs.h"
#include "psychro/ui/AirStateDlg.h"
#include "units/ui/WindowGeometry.h"

namespace {

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

std::string s(const QString &text)
{
    return text.toStdString();
}

// The link-side images: "A" (outside end), "B" (inside end), an empty box (not linked).
QIcon linkIcon(TLinkSide side)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = side == lsA ? QColor(230, 120, 30) : side == lsB ? QColor(40, 110, 210) : QColor(Qt::white);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    if (side != lsNone) {
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(11);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, side == lsA ? "A" : "B");
    }
    return QIcon(pixmap);
}

int indexOfPath(const TRoom &room, const QString &name)
{
    for (int i = 0; i < room.PathCount(); ++i)
        if (q(room.Path(i)->Name) == name)
            return i;
    return -1;
}

int indexOfNode(const TRoom &room, const QString &name)
{
    for (int i = 0; i < room.NodeCount(); ++i)
        if (q(room.Node(i)->Name) == name)
            return i;
    return -1;
}

// The caption of a row line: its first part.
QString rowCaption(const std::string &line)
{
    return q(line.substr(0, line.find(';')));
}

// Rows typed into the value cell; the others are chosen by a double click.
bool typedRow(TProp prop)
{
    switch (prop) {
    case TProp::Composite:
    case TProp::GlassType:
    case TProp::Outside:
    case TProp::Inside:
    case TProp::Color:
    case TProp::Slope:
        return false;
    default:
        return true;
    }
}

QToolButton *toolButton(QWidget *parent, const QString &text, const QString &name, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// ---- node and path editors ------------------------------------------------------------------

TItemEditor::TItemEditor(TDocumentSession &session, bool paths, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), session_(session), paths_(paths)
{
    setObjectName(paths ? "PathEditor" : "NodeEditor");
    setWindowTitle(paths ? tr("Path Editor") : tr("Node Editor"));
    resize(330, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    names_ = new QComboBox(this);
    names_->setObjectName("NameBox");
    layout->addWidget(names_);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName("EditorTabs");
    grid_ = new QTableWidget(0, 2, tabs);
    grid_->setObjectName("PropertyGrid");
    grid_->horizontalHeader()->setVisible(false);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::SelectedClicked);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabs->addTab(grid_, tr("Properties"));
    detail_ = new QListWidget(tabs);
    detail_->setObjectName("DetailList");
    tabs->addTab(detail_, tr("Detail"));
    layout->addWidget(tabs);
    TrackPlacement(*this);

    connect(names_, &QComboBox::activated, this, [this](int index) {
        ShowItem(names_->itemText(index));
        emit itemChosen(name_);
    });
    connect(grid_, &QTableWidget::cellChanged, this, &TItemEditor::cellEdited);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TItemEditor::cellOpened);
    connect(detail_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { detailOpened(detail_->row(item)); });
    connect(&session_, &TDocumentSession::changed, this, [this] { Refresh(); });
}

TNode *TItemEditor::node(TRoom &room) const
{
    const int i = indexOfNode(room, name_);
    return paths_ || i < 0 ? nullptr : room.Node(i);
}

TPath *TItemEditor::path(TRoom &room) const
{
    const int i = indexOfPath(room, name_);
    return !paths_ || i < 0 ? nullptr : room.Path(i);
}

void TItemEditor::ShowItem(const QString &name)
{
    name_ = name;
    Refresh();
}

void TItemEditor::Refresh()
{
    if (!session_.Document().HasRoom())
        return;
    TRoom &room = session_.Document().Room();
    filling_ = true;
    names_->clear();
    for (const std::string &n : paths_ ? room.PathNames() : room.NodeNames())
        names_->addItem(q(n));
    TNode *n = node(room);
    TPath *p = path(room);
    if (!n && !p)
        name_.clear();
    names_->setCurrentIndex(names_->findText(name_));
    rows_ = p ? PathRows(room, *p) : n ? NodeRows(room, *n) : std::vector<TPropRow>{};
    lines_ = p ? PathDetail(room, *p) : n ? NodeDetail(room, *n) : std::vector<TDetailLine>{};
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        auto *caption = new QTableWidgetItem(rowCaption(rows_[r].Line));
        caption->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(r, 0, caption);
        auto *value = new QTableWidgetItem(q(rows_[r].Value));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (typedRow(rows_[r].Prop))
            flags |= Qt::ItemIsEditable;
        value->setFlags(flags);
        grid_->setItem(r, 1, value);
    }
    grid_->resizeColumnToContents(0);
    detail_->clear();
    for (const TDetailLine &line : lines_)
        detail_->addItem(q(line.Text));
    filling_ = false;
}

void TItemEditor::editItem(const QString &undoText, const std::function<std::string(TRoom &)> &edit)
{
    std::string message;
    ChangeBySnapshot(session_, undoText, TDocChange::Network, midNone,
                     [&] { message = edit(session_.Document().Room()); });
    if (!message.empty())
        QMessageBox::warning(this, windowTitle(), q(message));
    Refresh(); // a refused value is put back
}

void TItemEditor::cellEdited(int row, int column)
{
    if (filling_ || column != 1 || row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const TProp prop = rows_[row].Prop;
    const std::string text = s(grid_->item(row, 1)->text());
    if (text == rows_[row].Value)
        return;
    if (prop == TProp::Caption) {
        // the editor follows the renamed item: its name changes before the views are told
        editItem(tr("Rename"), [&](TRoom &room) {
            std::string message;
            if (TPath *p = path(room)) {
                message = RenamePath(room, *p, text);
                name_ = q(p->Name);
            } else if (TNode *n = node(room)) {
                message = RenameNode(room, *n, text);
                name_ = q(n->Name);
            }
            return message;
        });
        emit itemChosen(name_);
        return;
    }
    editItem(rowCaption(rows_[row].Line), [&](TRoom &room) {
        if (paths_)
            return path(room) ? ApplyPathEdit(room, *path(room), prop, text) : std::string();
        return node(room) ? ApplyNodeEdit(room, *node(room), prop, text) : std::string();
    });
    if (prop == TProp::SetPoint)
        session_.Notify(TDocChange::Details); // the room details show the set point
}

void TItemEditor::cellOpened(int row, int)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    TRoom &room = session_.Document().Room();
    const TProp prop = rows_[row].Prop;
    const QString caption = rowCaption(rows_[row].Line);
    auto choose = [&](const std::vector<std::string> &choices) -> std::optional<std::string> {
        QStringList items;
        for (const std::string &c : choices)
            items << q(c);
        bool ok = false;
        const QString current = grid_->item(row, 1)->text();
        const QString chosen =
            QInputDialog::getItem(this, caption, caption, items, std::max(0, int(items.indexOf(current))), false, &ok);
        if (!ok)
            return std::nullopt;
        return s(chosen);
    };
    std::optional<std::string> chosen;
    switch (prop) {
    case TProp::Composite:
        chosen = choose(CompositionNames());
        break;
    case TProp::GlassType:
        chosen = choose(GlassTypeNames());
        break;
    case TProp::Outside:
    case TProp::Inside:
        chosen = choose(room.NodeNames());
        break;
    case TProp::Color:
        chosen = choose({"Light", "Dark"});
        break;
    case TProp::Slope:
        chosen = choose({"Vertical", "Horizontal"});
        break;
    case TProp::Mass:
        TStoreCalcForm::EditStoragePath(session_, s(name_), this);
        return;
    case TProp::SetPoint: {
        if (!room.RoomNode)
            return;
        TAirStateDlg dlg(QStringLiteral("RoomSetPoint"));
        dlg.Caption = tr("Room set point");
        dlg.EditPressure = false;
        dlg.EditItemName = false;
        TPsyPoint point("Room", 1, s(name_));
        point.State = room.RoomNode->SetPoint;
        if (dlg.Execute(&point) != 1)
            return;
        const TMoistAirState state = point.State;
        editItem(tr("Set Point"), [&](TRoom &r) {
            SetRoomSetPoint(r, state);
            return std::string();
        });
        session_.Notify(TDocChange::Details);
        return;
    }
    default: {
        const auto spec = ProfileEditSpecOf(prop);
        const auto current = paths_ ? PathProfileOf(*path(room), prop) : NodeProfileOf(*node(room), prop);
        if (!spec || !current)
            return; // typed only
        TProfileRef ref = *current;
        SetupProfileEdit(spec->Format, spec->Caption, ref.Name, true, spec->High, spec->Low, spec->Category,
                         ref.Profile);
        std::string cellText;
        bool modified = false;
        if (ExecuteProfileEdit(session_, cellText, ref.Name, ref.Profile, modified, this) != QDialog::Accepted ||
            !modified)
            return;
        editItem(caption, [&](TRoom &r) {
            if (paths_)
                SetPathProfile(r, *path(r), prop, ref);
            else
                SetNodeProfile(r, *node(r), prop, ref);
            return std::string();
        });
        return;
    }
    }
    if (!chosen)
        return;
    editItem(caption, [&](TRoom &r) {
        if (!path(r))
            return std::string();
        return ApplyPathEdit(r, *path(r), prop, *chosen);
    });
}

void TItemEditor::detailOpened(int row)
{
    if (row < 0 || row >= static_cast<int>(lines_.size()) || !lines_[row].Profile)
        return;
    ShowProfileViewer(this, *lines_[row].Profile, q(lines_[row].Title), lines_[row].IsTemperature);
}

// ---- network page ---------------------------------------------------------------------------

TNetEditForm::TNetEditForm(TDocumentSession &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName("NetEditForm");
    setWindowTitle(tr("Network"));
    auto *layout = new QGridLayout(this);

    auto *pathHead = new QHBoxLayout;
    pathHead->addWidget(new QLabel(tr("Heat Flow"), this));
    pathHead->addStretch();
    auto *newPath = toolButton(this, "N", "NewPathButton", tr("New heat flow path"));
    newPath->setPopupMode(QToolButton::InstantPopup);
    auto *pathMenu = new QMenu(newPath);
    pathMenu->setObjectName("PathMenu");
    newPath->setMenu(pathMenu);
    connect(pathMenu, &QMenu::aboutToShow, this, [this, pathMenu] { fillPathMenu(pathMenu); });
    auto *pathUp = toolButton(this, "▲", "PathUpButton", tr("Move up"));
    auto *pathDown = toolButton(this, "▼", "PathDownButton", tr("Move down"));
    pathHead->addWidget(newPath);
    pathHead->addWidget(pathUp);
    pathHead->addWidget(pathDown);
    layout->addLayout(pathHead, 0, 0);
    paths_ = new QListWidget(this);
    paths_->setObjectName("PathList");
    paths_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(paths_, 2, 0);

    auto *nodeHead = new QHBoxLayout;
    nodeHead->addWidget(new QLabel(tr("Temperature"), this));
    nodeHead->addStretch();
    auto *newNode = toolButton(this, "N", "NewNodeButton", tr("New temperature node"));
    newNode->setPopupMode(QToolButton::InstantPopup);
    auto *nodeMenu = new QMenu(newNode);
    nodeMenu->setObjectName("NodeMenu");
    newNode->setMenu(nodeMenu);
    connect(nodeMenu, &QMenu::aboutToShow, this, [this, nodeMenu] { fillNodeMenu(nodeMenu); });
    auto *nodeUp = toolButton(this, "▲", "NodeUpButton", tr("Move up"));
    auto *nodeDown = toolButton(this, "▼", "NodeDownButton", tr("Move down"));
    nodeHead->addWidget(newNode);
    nodeHead->addWidget(nodeUp);
    nodeHead->addWidget(nodeDown);
    layout->addLayout(nodeHead, 0, 1);
    auto *ends = new QHBoxLayout;
    outLabel_ = new QLabel(this);
    outLabel_->setObjectName("OutLabel");
    inLabel_ = new QLabel(this);
    inLabel_->setObjectName("InLabel");
    reverse_ = toolButton(this, "⇄", "ReverseButton", tr("Reverse the ends of the path"));
    ends->addWidget(outLabel_, 1);
    ends->addWidget(reverse_);
    ends->addWidget(inLabel_, 1, Qt::AlignRight);
    layout->addLayout(ends, 1, 1);
    nodes_ = new QListWidget(this);
    nodes_->setObjectName("NodeList");
    nodes_->setContextMenuPolicy(Qt::CustomContextMenu);
    nodes_->setIconSize(QSize(16, 16));
    layout->addWidget(nodes_, 2, 1);

    // the new-glass dialog's "&Node"
    TNewGlassForm::NewNodeDialog = [](TDocumentSession &session, QWidget *parent) {
        return TNewNodeForm::Execute(session, TNodeKind::Temperature, {}, parent);
    };
    nodeEditor_ = new TItemEditor(session_, false, this);
    pathEditor_ = new TItemEditor(session_, true, this);

    connect(paths_, &QListWidget::currentRowChanged, this, [this](int) {
        if (filling_)
            return;
        refreshLinks();
        const QString name = paths_->currentItem() ? paths_->currentItem()->text() : QString();
        pathEditor_->ShowItem(name);
        emit pathSelected(name);
    });
    connect(nodes_, &QListWidget::currentRowChanged, this, [this](int) {
        if (filling_)
            return;
        refreshLinks();
        const QString name = nodes_->currentItem() ? nodes_->currentItem()->text() : QString();
        nodeEditor_->ShowItem(name);
        emit nodeSelected(name);
    });
    connect(paths_, &QListWidget::itemDoubleClicked, this, &TNetEditForm::ShowPathEditor);
    connect(nodes_, &QListWidget::itemDoubleClicked, this, &TNetEditForm::ShowNodeEditor);
    connect(paths_, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        fillPathMenu(&menu);
        menu.exec(paths_->viewport()->mapToGlobal(pos));
    });
    connect(nodes_, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        fillNodeMenu(&menu);
        menu.exec(nodes_->viewport()->mapToGlobal(pos));
    });
    connect(pathUp, &QToolButton::clicked, this, [this] { MovePath(-1); });
    connect(pathDown, &QToolButton::clicked, this, [this] { MovePath(+1); });
    connect(nodeUp, &QToolButton::clicked, this, [this] { MoveNode(-1); });
    connect(nodeDown, &QToolButton::clicked, this, [this] { MoveNode(+1); });
    connect(reverse_, &QToolButton::clicked, this, &TNetEditForm::ReverseSelectedPath);
    connect(nodeEditor_, &TItemEditor::itemChosen, this, &TNetEditForm::SelectNode);
    connect(pathEditor_, &TItemEditor::itemChosen, this, &TNetEditForm::SelectPath);
    connect(&session_, &TDocumentSession::changed, this, &TNetEditForm::documentChanged);
    paths_->installEventFilter(this);
    nodes_->installEventFilter(this);
    nodes_->viewport()->installEventFilter(this);
    refresh();
}

int TNetEditForm::SelectedPath() const
{
    return paths_->currentRow();
}

int TNetEditForm::SelectedNode() const
{
    return nodes_->currentRow();
}

void TNetEditForm::documentChanged(const TDocChange &change)
{
    if (change.Has(TDocChange::Network) || change.Has(TDocChange::Results))
        refresh();
}

void TNetEditForm::refresh()
{
    if (!session_.Document().HasRoom())
        return;
    const TRoom &room = session_.Document().Room();
    const QString path = paths_->currentItem() ? paths_->currentItem()->text() : QString();
    const QString node = nodes_->currentItem() ? nodes_->currentItem()->text() : QString();
    const int pathRow = paths_->currentRow(), nodeRow = nodes_->currentRow();
    filling_ = true;
    paths_->clear();
    for (const std::string &n : room.PathNames())
        paths_->addItem(q(n));
    nodes_->clear();
    for (const std::string &n : room.NodeNames())
        nodes_->addItem(q(n));
    // the same names again, or the same places after a rename or delete
    int p = indexOfPath(room, path);
    int n = indexOfNode(room, node);
    if (p < 0 && pathRow >= 0)
        p = std::min(pathRow, paths_->count() - 1);
    if (n < 0 && nodeRow >= 0)
        n = std::min(nodeRow, nodes_->count() - 1);
    paths_->setCurrentRow(p);
    nodes_->setCurrentRow(n);
    filling_ = false;
    refreshLinks();
}

void TNetEditForm::refreshLinks()
{
    if (!session_.Document().HasRoom())
        return;
    const TRoom &room = session_.Document().Room();
    const int p = paths_->currentRow();
    const TPath *path = p >= 0 && p < room.PathCount() ? room.Path(p) : nullptr;
    for (int i = 0; i < nodes_->count() && i < room.NodeCount(); ++i)
        nodes_->item(i)->setIcon(linkIcon(path ? LinkSideOf(*path, room.Node(i)) : lsNone));
    outLabel_->setText(path ? q(path->ANode() ? path->ANode()->Name : NotAssignedText) : QString());
    inLabel_->setText(path ? q(path->BNode() ? path->BNode()->Name : NotAssignedText) : QString());
    reverse_->setEnabled(path && path->ANode() && path->BNode() && PathKind(*path) != TPathKind::Storage);
    // the paths touching the selected node
    const int n = nodes_->currentRow();
    const TNode *node = n >= 0 && n < room.NodeCount() ? room.Node(n) : nullptr;
    for (int i = 0; i < paths_->count() && i < room.PathCount(); ++i) {
        const bool touches = node && (room.Path(i)->ANode() == node || room.Path(i)->BNode() == node);
        paths_->item(i)->setForeground(touches ? QBrush(QColor(0, 140, 0)) : QBrush());
        paths_->item(i)->setData(Qt::UserRole, touches);
    }
}

void TNetEditForm::change(const QString &text, const std::function<void(TRoom &)> &edit)
{
    ChangeBySnapshot(session_, text, TDocChange::Network, midNone, [&] { edit(session_.Document().Room()); });
}

void TNetEditForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void TNetEditForm::refreshIfStale()
{
    // the room may have been made before the page listened (program start)
    const TRoom &room = session_.Document().Room();
    if (paths_->count() != room.PathCount() || nodes_->count() != room.NodeCount())
        refresh();
}

void TNetEditForm::SelectPath(const QString &name)
{
    refreshIfStale();
    const int i = indexOfPath(session_.Document().Room(), name);
    if (i >= 0)
        paths_->setCurrentRow(i);
    pathEditor_->ShowItem(name);
}

void TNetEditForm::SelectNode(const QString &name)
{
    refreshIfStale();
    const int i = indexOfNode(session_.Document().Room(), name);
    if (i >= 0)
        nodes_->setCurrentRow(i);
    nodeEditor_->ShowItem(name);
}

void TNetEditForm::ShowNodeEditor()
{
    nodeEditor_->ShowItem(nodes_->currentItem() ? nodes_->currentItem()->text() : nodeEditor_->ItemName());
    nodeEditor_->show();
    nodeEditor_->raise();
}

void TNetEditForm::ShowPathEditor()
{
    pathEditor_->ShowItem(paths_->currentItem() ? paths_->currentItem()->text() : pathEditor_->ItemName());
    pathEditor_->show();
    pathEditor_->raise();
}

void TNetEditForm::placeNewPath(int)
{
    // the dialog's AfterAdd placed it; select the new item
    refresh();
}

void TNetEditForm::placeNewNode(int)
{
    refresh();
}

void TNetEditForm::NewPath(const QString &kind)
{
    const int selected = SelectedPath();
    auto after = [selected](TRoom &room) { PlaceNewPath(room, selected); };
    auto select = [this, selected] {
        refresh();
        paths_->setCurrentRow(selected < 0 ? paths_->count() - 1 : selected + 1);
        ShowPathEditor();
    };
    TRoom &room = session_.Document().Room();
    bool added = false;
    if (kind == "Glass") {
        const std::string outside = room.Outside ? room.Outside->Name : std::string();
        const std::string inside = room.RoomNode ? room.RoomNode->Name : std::string();
        added = TNewGlassForm::Execute(session_, outside, inside, this);
        if (added)
            change(tr("Place Glass"), after);
    } else if (kind == "Ventilation") {
        TNewVentilationForm form(session_, NewVentilationDefaults(room), this);
        form.AfterAdd = after;
        added = form.exec() == QDialog::Accepted;
    } else if (kind == "Storage") {
        TNewStorageForm form(session_, NewStorageDefaults(room), this);
        form.AfterAdd = after;
        added = form.exec() == QDialog::Accepted;
    } else {
        const bool sunlit = kind.endsWith("(Sunlit)");
        TNewConductionForm form(session_, NewConductionDefaults(room, s(kind), sunlit), this);
        form.AfterAdd = after;
        added = form.exec() == QDialog::Accepted;
    }
    if (added)
        select();
}

void TNetEditForm::AddPathLikeSelected()
{
    TRoom &room = session_.Document().Room();
    const int selected = SelectedPath();
    if (selected < 0 || selected >= room.PathCount()) {
        NewPath("Wall");
        return;
    }
    const TPath &path = *room.Path(selected);
    auto after = [selected](TRoom &r) { PlaceNewPath(r, selected); };
    bool added = false;
    switch (PathKind(path)) {
    case TPathKind::Wall:
    case TPathKind::SunlitWall: {
        TNewConductionForm form(session_, CopyConduction(room, static_cast<const TWallPath &>(path)), this);
        form.AfterAdd = after;
        added = form.exec() == QDialog::Accepted;
        break;
    }
    case TPathKind::Ventilation: {
        TNewVentilationForm form(session_, CopyVentilation(room, static_cast<const TVentPath &>(path)), this);
        form.AfterAdd = after;
        added = form.exec() == QDialog::Accepted;
        break;
    }
    case TPathKind::Storage: {
        TNewStorageForm form(session_, NewStorageDefaults(room), this);
        form.AfterAdd = after;
        added = form.exec() == QDialog::Accepted;
        break;
    }
    case TPathKind::Glass:
        added = TNewGlassForm::ExecuteCopy(session_, path.Name, this);
        if (added)
            change(tr("Place Glass"), after);
        break;
    }
    if (added) {
        refresh();
        paths_->setCurrentRow(selected + 1);
    }
}

void TNetEditForm::DeleteSelectedPath()
{
    const int i = SelectedPath();
    TRoom &room = session_.Document().Room();
    if (i < 0 || i >= room.PathCount())
        return;
    const std::string name = room.Path(i)->Name;
    if (QMessageBox::question(this, tr("Delete"), q(DeletePathQuestion(name)),
                              QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    change(tr("Delete %1").arg(q(name)), [i](TRoom &r) { r.DeletePath(i); });
}

void TNetEditForm::NewNode(TNodeKind kind)
{
    const int selected = SelectedNode();
    TNewNodeForm form(session_, NewNodeDefaults(session_.Document().Room(), kind), this);
    form.AfterAdd = [selected](TRoom &room) { PlaceNewNode(room, selected); };
    if (form.exec() != QDialog::Accepted)
        return;
    refresh();
    nodes_->setCurrentRow(selected < 0 ? nodes_->count() - 1 : selected + 1);
}

void TNetEditForm::AddNodeLikeSelected()
{
    const int selected = SelectedNode();
    TRoom &room = session_.Document().Room();
    if (selected < 0 || selected >= room.NodeCount()) {
        NewNode(TNodeKind::Temperature);
        return;
    }
    TNewNodeForm form(session_, CopyNodeDefaults(room, *room.Node(selected)), this);
    form.AfterAdd = [selected](TRoom &r) { PlaceNewNode(r, selected); };
    if (form.exec() != QDialog::Accepted)
        return;
    refresh();
    nodes_->setCurrentRow(selected + 1);
}

void TNetEditForm::DeleteSelectedNode()
{
    const int i = SelectedNode();
    TRoom &room = session_.Document().Room();
    if (i < 0 || i >= room.NodeCount())
        return;
    const TNode *node = room.Node(i);
    if (IsStandardNode(room, node)) {
        QMessageBox::information(this, tr("Delete"), tr(StandardNodeMessage));
        return;
    }
    const std::string name = node->Name;
    if (QMessageBox::question(this, tr("Delete"), q(DeleteNodeQuestion(name)),
                              QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    change(tr("Delete %1").arg(q(name)), [i](TRoom &r) { r.DeleteNode(i); });
    session_.Notify(TDocChange::Plant); // the plant designer's node choices
}

void TNetEditForm::MovePath(int delta)
{
    const int i = SelectedPath();
    int to = -1;
    change(tr("Move Path"), [&](TRoom &room) { to = MovePathBy(room, i, delta); });
    if (to >= 0)
        paths_->setCurrentRow(to);
}

void TNetEditForm::MoveNode(int delta)
{
    const int i = SelectedNode();
    int to = -1;
    change(tr("Move Node"), [&](TRoom &room) { to = MoveNodeBy(room, i, delta); });
    if (to >= 0)
        nodes_->setCurrentRow(to);
}

void TNetEditForm::ReverseSelectedPath()
{
    const int i = SelectedPath();
    change(tr("Reverse Path"), [i](TRoom &room) {
        if (i >= 0 && i < room.PathCount())
            ReversePath(room, *room.Path(i));
    });
}

void TNetEditForm::ToggleNodeLink(int nodeIndex)
{
    const int p = SelectedPath();
    change(tr("Link"), [&](TRoom &room) {
        if (p >= 0 && p < room.PathCount() && nodeIndex >= 0 && nodeIndex < room.NodeCount())
            ToggleLink(room, *room.Path(p), *room.Node(nodeIndex));
    });
}

void TNetEditForm::fillPathMenu(QMenu *menu)
{
    menu->clear();
    struct Item {
        const char *text, *kind;
    };
    for (const Item &item :
         {Item{"New &Wall", "Wall"}, Item{"New S&unlit Wall", "Wall (Sunlit)"}, Item{"New &Roof", "Roof"},
          Item{"New Su&nlit Roof", "Roof (Sunlit)"}, Item{"New &Floor", "Floor"}, Item{"New &Partition", "Partition"},
          Item{"New &Storage Element", "Storage"}, Item{"New &Glass", "Glass"},
          Item{"New &Ventilation Path", "Ventilation"}}) {
        const QString kind = item.kind;
        menu->addAction(tr(item.text), this, [this, kind] { NewPath(kind); });
    }
    menu->addSeparator();
    const QString name = paths_->currentItem() ? paths_->currentItem()->text() : QString();
    QAction *edit = menu->addAction(name.isEmpty() ? tr("&Edit...") : tr("&Edit %1").arg(name), this,
                                    &TNetEditForm::ShowPathEditor);
    QAction *del = menu->addAction(name.isEmpty() ? tr("&Delete...") : tr("&Delete %1").arg(name), this,
                                   &TNetEditForm::DeleteSelectedPath);
    edit->setEnabled(!name.isEmpty());
    del->setEnabled(!name.isEmpty());
}

void TNetEditForm::fillNodeMenu(QMenu *menu)
{
    menu->clear();
    menu->addAction(tr("New &Temperature Node"), this, [this] { NewNode(TNodeKind::Temperature); });
    menu->addAction(tr("New &Air Temp. Node"), this, [this] { NewNode(TNodeKind::AirTemp); });
    menu->addAction(tr("New &Load Node"), this, [this] { NewNode(TNodeKind::Load); });
    menu->addSeparator();
    const bool selected = nodes_->currentItem() != nullptr;
    menu->addAction(tr("Edit"), this, &TNetEditForm::ShowNodeEditor)->setEnabled(selected);
    menu->addAction(tr("Delete"), this, &TNetEditForm::DeleteSelectedNode)->setEnabled(selected);
}

bool TNetEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == paths_ || watched == nodes_)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool onPaths = watched == paths_;
        if (key->text() == "-") {
            onPaths ? AddPathLikeSelected() : AddNodeLikeSelected();
            return true;
        }
        if (key->text() == ".") {
            onPaths ? DeleteSelectedPath() : DeleteSelectedNode();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == nodes_->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QListWidgetItem *item = nodes_->itemAt(mouse->position().toPoint());
        if (item && mouse->button() == Qt::LeftButton && mouse->position().x() < nodes_->iconSize().width() + 6) {
            nodes_->setCurrentItem(item);
            ToggleNodeLink(nodes_->row(item));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
