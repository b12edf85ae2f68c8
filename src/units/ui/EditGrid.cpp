#include "units/ui/EditGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "services/Messages.h"
#include "units/GridText.h"
#include "units/ui/EntryNotice.h"
#include "units/ui/FormatCellEdit.h"

namespace
{

std::string colText(int c)
{
    return std::to_string(c);
}

} // namespace

class TEditGridDelegate : public QStyledItemDelegate
{
  public:
    explicit TEditGridDelegate(TxEditGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        const TField *f = grid_->Field(index.column());
        if (!f || !f->Enabled || !f->Editable)
            return nullptr;
        if (const auto *en = dynamic_cast<const TEnumField *>(f)) {
            auto *combo = new QComboBox(parent);
            for (const std::string &c : en->Choices)
                combo->addItem(QString::fromStdString(c));
            return combo;
        }
        return new TFormatCellEdit(f->FormatStr, parent);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = grid_->CellText(index.column(), index.row());
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(combo->findText(text));
        else
            static_cast<QLineEdit *>(editor)->setText(text);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            grid_->EnterCell(index.column(), index.row(), combo->currentText());
        else
            grid_->EnterCell(index.column(), index.row(),
                            QString::fromStdString(LocalNumberEntry(static_cast<QLineEdit *>(editor)->text())));
    }

  private:
    TxEditGrid *grid_;
};

TxEditGrid::TxEditGrid(QWidget *parent) : QTableView(parent), model_(new TEditGridModel(this))
{
    model_->SetValidator([this](int col, int row, std::string &text) {
        const TField *f = Field(col);
        if (!f)
            return true;
        // An empty entry or one that is no number keeps the cell; a limited one says so.
        std::string cell = model_->Cell(col, row);
        const TEntryResult r = TakeFieldEntry(*f, cell, text, cols_[static_cast<size_t>(col)].units);
        text = cell;
        EntryNotices().Tell(this, QString::fromStdString(r.Note));
        return r.Ok();
    });
    setModel(model_);
    setItemDelegate(new TEditGridDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(16);
    horizontalHeader()->setDefaultSectionSize(60);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

TxEditGrid::~TxEditGrid() = default;

void TxEditGrid::SetFieldDefs(const QStringList &lines)
{
    defs_ = lines;
    cols_.clear();
    for (const QString &line : lines) {
        TRowDef parsed = ParseRowLine(line.toStdString(), delimiter_);
        if (parsed.Failed)
            ShowError("Error initialising " + parsed.Caption);
        cols_.push_back(Column{std::move(parsed.Field), parsed.Caption, parsed.Units, parsed.Initial});
    }
    std::vector<std::string> initials;
    for (const Column &c : cols_)
        initials.push_back(c.initial);
    model_->SetColumns(initials);
    for (int c = 0; c < ColumnCount(); ++c) {
        updateCaption(c);
        updateColumnLook(c);
    }
}

void TxEditGrid::SetDataRowCount(int n)
{
    model_->SetRowCount(n);
}

TField *TxEditGrid::Field(int col) const
{
    return validCol(col) ? cols_[static_cast<size_t>(col)].field.get() : nullptr;
}

TNumField *TxEditGrid::numField(int col) const
{
    return dynamic_cast<TNumField *>(Field(col));
}

QString TxEditGrid::CellText(int col, int row) const
{
    return QString::fromStdString(model_->Cell(col, row));
}

void TxEditGrid::setCell(int col, int row, const std::string &text)
{
    model_->SetCell(col, row, text);
}

void TxEditGrid::SetCellText(int col, int row, const QString &text)
{
    model_->SetCell(col, row, text.toStdString());
}

void TxEditGrid::updateCaption(int col)
{
    const Column &c = cols_[static_cast<size_t>(col)];
    const std::string caption = c.units.empty() ? c.caption : c.caption + ", " + c.units;
    model_->SetColumnCaption(col, QString::fromStdString(caption));
}

void TxEditGrid::updateColumnLook(int col)
{
    const TField *f = Field(col);
    if (!f)
        return;
    model_->SetColumnLook(col, f->Enabled, f->Editable);
}

bool TxEditGrid::redisplay(int col, TUnitsType kind, int unitsValue, int unitsBase, TFormatType formatType,
                           double offset, double factor)
{
    TNumField *f = numField(col);
    const std::unique_ptr<TNumField> old =
        dynamic_cast<TDelimNumField *>(f)
            ? std::unique_ptr<TNumField>(new TDelimNumField(*static_cast<TDelimNumField *>(f)))
            : std::make_unique<TNumField>(*f);
    try {
        std::string probe = old->FormatStr.find('/') != std::string::npos ? "0/0" : "0";
        const std::string name =
            SetFieldUnits(*f, probe, kind, unitsValue, unitsBase, formatType, offset, factor);
        for (int r = 0; r < DataRowCount(); ++r) {
            const std::string text = CellText(col, r).toStdString();
            setCell(col, r, WriteFieldValue(f, ReadFieldValue(old.get(), text), text));
        }
        if (f->UnitsType != utNone) {
            cols_[static_cast<size_t>(col)].units = name;
            updateCaption(col);
        }
        return true;
    } catch (const std::exception &) {
        static_cast<TNumField &>(*f) = *old;
        return false;
    }
}

void TxEditGrid::SetColUnits(int col, TUnitsType kind, double offset, double factor, TFormatType formatType,
                             int unitsValue, int unitsBase)
{
    const std::string msg = "Error setting units, field def " + colText(col);
    if (!numField(col) || !IsUnitsType(kind)) {
        ShowError(msg);
        return;
    }
    if (!redisplay(col, kind, unitsValue, unitsBase, formatType, offset, factor) &&
        !redisplay(col, kind, 0, unitsBase, formatType, offset, factor))
        ShowError(msg);
}

void TxEditGrid::SetColSigDigs(int col, int digits)
{
    TNumField *f = numField(col);
    if (!f) {
        ShowError("Error setting significant digits, field def " + colText(col));
        return;
    }
    f->SigDigs = digits;
}

void TxEditGrid::SetEnumStrings(int col, const QStringList &choices)
{
    auto *f = dynamic_cast<TEnumField *>(Field(col));
    if (!f) {
        ShowError("Error setting enum strings, field def " + colText(col));
        return;
    }
    f->EditorKind = ekEnum;
    f->Choices.clear();
    for (const QString &c : choices)
        f->Choices.push_back(c.toStdString());
    cols_[static_cast<size_t>(col)].initial = f->Choices.empty() ? "" : f->Choices.front();
}

void TxEditGrid::SetColEnabled(int col, bool enabled)
{
    if (!Field(col)) {
        ShowError("Error setting enabled field def " + colText(col));
        return;
    }
    Field(col)->Enabled = enabled;
    updateColumnLook(col);
}

void TxEditGrid::SetColEditable(int col, bool editable)
{
    if (!Field(col)) {
        ShowError("Error setting editable field def " + colText(col));
        return;
    }
    Field(col)->Editable = editable;
    updateColumnLook(col);
}

double TxEditGrid::GetRangeHi(int col) const
{
    if (!Field(col)) {
        ShowError("Error getting range hi, field def " + colText(col));
        return 0.0;
    }
    const TNumField *f = numField(col);
    return f ? f->DisplayHi() : 0.0;
}

double TxEditGrid::GetRangeLo(int col) const
{
    if (!Field(col)) {
        ShowError("Error getting range lo, field def " + colText(col));
        return 0.0;
    }
    const TNumField *f = numField(col);
    return f ? f->DisplayLo() : 0.0;
}

int TxEditGrid::GetUnitsValue(int col) const
{
    const TNumField *f = numField(col);
    if (!f) {
        ShowError("Error getting units value, field def " + colText(col));
        return 0;
    }
    return f->UnitsValue;
}

void TxEditGrid::SetUnitsValue(int col, int u)
{
    TNumField *f = numField(col);
    if (!f) {
        ShowError("Error setting units value, field def " + colText(col));
        return;
    }
    const TNumField cur = *f;
    if (!redisplay(col, cur.UnitsType, u, cur.UnitsBase, cur.FormatType, cur.Offset, cur.Factor) &&
        !redisplay(col, cur.UnitsType, 0, cur.UnitsBase, cur.FormatType, cur.Offset, cur.Factor))
        ShowError("Error setting units value, field def " + colText(col));
}

TFieldValue TxEditGrid::GetValue(int col, int row) const
{
    return ReadFieldValue(Field(col), CellText(col, row).toStdString());
}

void TxEditGrid::SetValue(int col, int row, const TFieldValue &value)
{
    if (row < 0 || row >= DataRowCount() || col < 0 || col >= ColumnCount())
        return;
    const std::string old = CellText(col, row).toStdString();
    setCell(col, row, WriteFieldValue(Field(col), value, old));
}

bool TxEditGrid::EnterCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= DataRowCount() || !Field(col))
        return true;
    const bool ok = model_->Enter(col, row, text);
    if (!ok)
        QApplication::beep();
    emit dataSet(col, row);
    return ok;
}

QString TxEditGrid::SaveToText() const
{
    TGridTable t;
    t.Resize(DataRowCount() + 1, ColumnCount());
    for (int c = 0; c < ColumnCount(); ++c) {
        t.Cell(c, 0) = model_->headerData(c, Qt::Horizontal).toString().toStdString();
        for (int r = 0; r < DataRowCount(); ++r)
            t.Cell(c, r + 1) = CellText(c, r).toStdString();
    }
    return QString::fromStdString(GridToText(t, 1, 0));
}

bool TxEditGrid::LoadFromText(const QString &text, QString *error)
{
    TGridTable t;
    std::string why;
    if (!GridFromText(text.toStdString(), 1, 0, t, why)) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    if (t.ColCount > ColumnCount()) {
        std::vector<std::string> initials;
        for (int c = 0; c < t.ColCount; ++c)
            initials.push_back(validCol(c) ? cols_[static_cast<size_t>(c)].initial : std::string());
        model_->SetColumns(initials);
        for (int c = static_cast<int>(cols_.size()); c < t.ColCount; ++c)
            model_->SetColumnCaption(c, QString::number(c + 1));
    }
    model_->SetRowCount(t.RowCount > 0 ? t.RowCount - 1 : 0);
    for (int r = 1; r < t.RowCount; ++r)
        for (int c = 0; c < ColumnCount(); ++c)
            setCell(c, r - 1, c < t.ColCount ? t.Cell(c, r) : std::string());
    return true;
}

TxColGrid::TxColGrid(QWidget *parent) : TxEditGrid(parent)
{
    verticalHeader()->show();
}

void TxColGrid::SetRowCaptions(const QStringList &captions)
{
    SetDataRowCount(static_cast<int>(captions.size()));
    GridModel()->SetRowCaptions(captions);
}

QStringList TxColGrid::RowCaptions() const
{
    return GridModel()->RowCaptions();
}
