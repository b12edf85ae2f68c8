#pragma once
// The column-wise table grid: each column is one field, defined by one line of FieldDefs in
// the row language ("caption; format or enum; units; editor; low; high; step"), and every
// data row holds one record. A column whose units text is non-empty is captioned
// "caption, units". Cells of enabled, editable columns are edited in place (numbers
// filtered and held to the range, enumerations through a drop-down).
//
// Data rows are numbered from 0; the captions are the header, not a row. The grid is a view
// over a TEditGridModel; entries reach it through the grid's delegate.
#include <QStringList>
#include <QTableView>
#include <memory>
#include <vector>

#include "units/Fields.h"
#include "units/ui/EditGridModel.h"

class TxEditGrid : public QTableView {
    Q_OBJECT
  public:
    explicit TxEditGrid(QWidget *parent = nullptr);
    ~TxEditGrid() override;

    // One line per column. A line that cannot be parsed becomes a text column after the
    // message "Error initialising " + its caption. Existing cells keep their text.
    void SetFieldDefs(const QStringList &lines);
    QStringList FieldDefs() const { return defs_; }
    void SetDelimiter(const QString &delimiter) { delimiter_ = delimiter.toStdString(); }

    int DataRowCount() const { return model_->rowCount(); }
    int ColumnCount() const { return model_->columnCount(); }
    TEditGridModel *GridModel() const { return model_; }
    // The current cell (data row, column); -1 when there is none.
    int CurrentRow() const { return currentIndex().row(); }
    int CurrentColumn() const { return currentIndex().column(); }
    void SetCurrentCell(int row, int col) { setCurrentIndex(model_->index(row, col)); }
    // Shows a text in a cell as it is (no check, no dataSet).
    void SetCellText(int col, int row, const QString &text);
    // New rows show each column's initial value.
    void SetDataRowCount(int n);

    TField *Field(int col) const;

    // Per-column operations; on a column that does not exist or holds the wrong kind of
    // field they show "... field def " + col and change nothing.
    void SetColUnits(int col, TUnitsType kind, double offset, double factor, TFormatType formatType,
                     int unitsValue, int unitsBase);
    void SetColSigDigs(int col, int digits);
    void SetEnumStrings(int col, const QStringList &choices);
    void SetColEnabled(int col, bool enabled);
    void SetColEditable(int col, bool editable);
    double GetRangeHi(int col) const;
    double GetRangeLo(int col) const;
    int GetUnitsValue(int col) const;
    void SetUnitsValue(int col, int u);

    // The storage value of a cell (see ReadFieldValue) and the cell for a storage value.
    TFieldValue GetValue(int col, int row) const;
    void SetValue(int col, int row, const TFieldValue &value);
    QString CellText(int col, int row) const;

    // Takes an entry into a cell as the in-place editor does: false when corrected.
    bool EnterCell(int col, int row, const QString &text);

    // The table's text form (header row fixed, no fixed column).
    QString SaveToText() const;
    // False, with the grid unchanged and the reason in `error`, on a damaged text.
    bool LoadFromText(const QString &text, QString *error = nullptr);

  signals:
    // A value was entered into a cell.
    void dataSet(int col, int row);

  private:
    friend class TEditGridDelegate;
    struct Column {
        std::unique_ptr<TField> field;
        std::string caption;
        std::string units;
        std::string initial;
    };
    bool validCol(int col) const { return col >= 0 && col < static_cast<int>(cols_.size()); }
    TNumField *numField(int col) const;
    void setCell(int col, int row, const std::string &text);
    void updateCaption(int col);
    void updateColumnLook(int col);
    bool redisplay(int col, TUnitsType kind, int unitsValue, int unitsBase, TFormatType formatType,
                   double offset, double factor);

    TEditGridModel *model_;
    QStringList defs_;
    std::string delimiter_ = ";";
    std::vector<Column> cols_;
};

// A table grid whose rows carry captions of their own (hours, months, items) in a fixed
// first column.
class TxColGrid : public TxEditGrid
{
    Q_OBJECT
  public:
    explicit TxColGrid(QWidget *parent = nullptr);
    // Sets the row captions; the row count follows them.
    void SetRowCaptions(const QStringList &captions);
    QStringList RowCaptions() const;
};
