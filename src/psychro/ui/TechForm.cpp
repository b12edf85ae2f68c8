#include "psychro/ui/TechForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "units/ui/EntryGrid.h"

namespace {

struct TActionRow {
    const char *id, *text, *hint, *themeIcon;
    QStyle::StandardPixmap pixmap; // used when the theme has no icon; SP_CustomBase: none
};

const TActionRow kActions[] = {
    {"ActionOpen", "&Open", "Open", "document-open", QStyle::SP_DialogOpenButton},
    {"ActionSave", "&Save", "Save", "document-save", QStyle::SP_DialogSaveButton},
    {"ActionCopy", "&Copy", "Copy", "edit-copy", QStyle::SP_CustomBase},
    {"ActionPaste", "&Paste", "Paste", "edit-paste", QStyle::SP_CustomBase},
    {"ActionSolve", "S&olve", "Solve", "system-run", QStyle::SP_BrowserReload},
    {"ActionView", "&View", "View", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    {"ActionPrint", "&Print", "Print", "document-print", QStyle::SP_CustomBase},
    {"ActionReset", "&Reset", "Reset", "edit-undo", QStyle::SP_DialogResetButton},
    {"ActionAbout", "&About", "About", "help-about", QStyle::SP_MessageBoxInformation},
    {"ActionHelp", "&Help", "Help", "help-contents", QStyle::SP_CustomBase},
};

QString htmlEscaped(const std::string &s)
{
    return QString::fromStdString(s).toHtmlEscaped();
}

} // namespace

TTechForm::TTechForm(QWidget *parent)
    : QDialog(parent), toolBar_(new QToolBar(this)), grid_(new TEntryGrid(this)), status_(new QLabel(this))
{
    // Two rows of commands, so that a narrow window shows them all: the file and clipboard
    // commands, then the others. The grid's context menu holds them too.
    auto *secondBar = new QToolBar(this);
    for (QToolBar *bar : {toolBar_, secondBar}) {
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    toolBar_->setObjectName(QStringLiteral("TechToolBar"));
    secondBar->setObjectName(QStringLiteral("TechToolBar2"));
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->setObjectName(QStringLiteral("Grid"));
    status_->setObjectName(QStringLiteral("StatusLine"));
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setFrameShadow(QFrame::Sunken);

    const QStyle *s = style();
    for (const TActionRow &row : kActions) {
        QIcon icon = QIcon::fromTheme(QLatin1String(row.themeIcon));
        if (icon.isNull() && row.pixmap != QStyle::SP_CustomBase)
            icon = s->standardIcon(row.pixmap);
        auto *a = new QAction(icon, QString::fromLatin1(row.text), this);
        a->setObjectName(QLatin1String(row.id));
        a->setToolTip(QString::fromLatin1(row.hint));
        a->setVisible(false); // shown when a handler is installed
        const std::size_t index = actions_.size();
        connect(a, &QAction::triggered, this, [this, index] {
            grid_->CommitEdit();
            if (handlers_[index])
                handlers_[index]();
        });
        (actions_.size() < 4 ? toolBar_ : secondBar)->addAction(a);
        grid_->addAction(a);
        actions_.push_back(a);
        handlers_.emplace_back();
    }
    secondBar->addSeparator();
    auto *align = secondBar->addAction(QStringLiteral("&Align"), this, &TTechForm::Align);
    align->setObjectName(QStringLiteral("ActionAlign"));
    align->setToolTip(QStringLiteral("Fit the columns"));
    align->setIcon(QIcon::fromTheme(QStringLiteral("format-justify-fill")));
    auto *xml = secondBar->addAction(QStringLiteral("Copy to XML"), this, &TTechForm::CopyXml);
    xml->setObjectName(QStringLiteral("ActionCopyXml"));
    xml->setIconText(QStringLiteral("XML"));
    xml->setToolTip(QStringLiteral("Copy to XML"));
    grid_->addAction(align);
    grid_->addAction(xml);

    auto *accept = new QAction(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("ActionAccept"));
    connect(accept, &QAction::triggered, this, &TTechForm::AcceptForm);
    auto *cancel = new QAction(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("ActionCancel"));
    connect(cancel, &QAction::triggered, this, &QDialog::reject);
    auto *acceptButton = new QPushButton(accept->text(), this);
    acceptButton->setObjectName(QStringLiteral("AcceptButton"));
    acceptButton->setAutoDefault(false);
    connect(acceptButton, &QPushButton::clicked, accept, &QAction::trigger);
    auto *cancelButton = new QPushButton(cancel->text(), this);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, cancel, &QAction::trigger);
    addAction(accept);
    addAction(cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(acceptButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(toolBar_);
    layout->addWidget(secondBar);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    PromptFileName = [this](bool save, const QString &start) {
        return save ? QFileDialog::getSaveFileName(this, QStringLiteral("Save"), start, FileFilter)
                    : QFileDialog::getOpenFileName(this, QStringLiteral("Open"), start, FileFilter);
    };
    OpenUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    PromptPrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

QAction *TTechForm::Action(TTechAction action) const
{
    return actions_[static_cast<std::size_t>(action)];
}

void TTechForm::SetHandler(TTechAction action, std::function<void()> handler)
{
    const auto index = static_cast<std::size_t>(action);
    actions_[index]->setVisible(static_cast<bool>(handler));
    handlers_[index] = std::move(handler);
}

void TTechForm::SetHint(TTechAction action, const QString &hint)
{
    Action(action)->setToolTip(hint);
}

std::vector<TShownRow> TTechForm::ShownRows() const
{
    std::vector<TShownRow> rows;
    for (int r = 1; r < grid_->RowCount(); ++r)
        rows.push_back({grid_->CellText(0, r).toStdString(), grid_->CellText(1, r).toStdString(),
                        grid_->CellText(2, r).toStdString()});
    return rows;
}

void TTechForm::Align()
{
    grid_->CommitEdit();
    layout()->activate(); // the grid's present size, also before the window is first shown
    const QFontMetrics fm(grid_->font());
    const int cols = grid_->model()->columnCount();
    const int pad[] = {10, 25, 15};
    const int least[] = {90, 60, 0};
    int width = 2 * grid_->frameWidth();
    for (int c = 0; c < cols; ++c) {
        int widest = fm.horizontalAdvance(grid_->model()->headerData(c, Qt::Horizontal).toString());
        for (int r = 1; r < grid_->RowCount(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(grid_->CellText(c, r)));
        const int i = std::min(c, 2);
        const int w = std::max(std::max(widest, 50) + pad[i], least[i]);
        grid_->setColumnWidth(c, w);
        width += w;
    }
    int height = 2 * grid_->frameWidth() + grid_->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < grid_->model()->rowCount(); ++r)
        height += grid_->rowHeight(r);
    if (height > 400) {
        height = 400;
        width += 19;
    }
    resize(this->width() - grid_->width() + width, this->height() - grid_->height() + height);
}

std::string TTechForm::XmlText() const
{
    return TechFormXml(ShownRows());
}

void TTechForm::CopyXml()
{
    grid_->CommitEdit();
    QApplication::clipboard()->setText(QString::fromStdString(XmlText()));
}

void TTechForm::Print()
{
    grid_->CommitEdit();
    QPrinter printer;
    printer.setDocName(windowTitle());
    if (!PromptPrinter || !PromptPrinter(printer))
        return;
    QString html = QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">")
                       .arg(windowTitle().toHtmlEscaped());
    html += QStringLiteral("<tr><th>Property</th><th>Value</th><th>Units</th></tr>");
    for (const TShownRow &r : ShownRows())
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td>%3</td></tr>")
                    .arg(htmlEscaped(r.Caption), htmlEscaped(r.Value), htmlEscaped(r.Units));
    html += QStringLiteral("</table>");
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&printer);
}

void TTechForm::AcceptForm()
{
    grid_->CommitEdit();
    accept();
}
