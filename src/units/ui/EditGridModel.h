#pragma once
// The table model of a column-wise table grid (TxEditGrid): one record per row, one field per
// column, cells held as their display text. Column captions and row captions are the header;
// a column's enabled and editable state decide its cells' flags. An entry through setData is
// checked by the grid's validator (its column's field), which may correct the text.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class TEditGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Checks (and corrects) an entry for a cell; false when it had to be corrected (or was
    // empty or no number, when `text` comes back as the cell's present text).
    using Validator = std::function<bool(int col, int row, std::string &text)>;

    explicit TEditGridModel(QObject *parent = nullptr);

    void SetValidator(Validator validator) { validator_ = std::move(validator); }

    // Columns come or go (a reset); existing cells keep their text, new cells take their
    // column's initial text.
    void SetColumns(const std::vector<std::string> &initials);
    // Rows are appended with each column's initial text, or removed from the end.
    void SetRowCount(int rows);
    void SetColumnCaption(int col, const QString &caption);
    void SetRowCaptions(const QStringList &captions);
    QStringList RowCaptions() const { return rowCaptions_; }
    void SetColumnLook(int col, bool enabled, bool editable);

    const std::string &Cell(int col, int row) const;
    // Shows a text in a cell as it is (no check).
    void SetCell(int col, int row, const std::string &text);
    // Takes an entry into a cell through the validator: false when corrected.
    bool Enter(int col, int row, const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    struct Column {
        std::string initial;
        QString caption;
        bool enabled = true;
        bool editable = true;
    };
    bool valid(int col, int row) const { return col >= 0 && col < columnCount() && row >= 0 && row < rowCount(); }

    std::vector<Column> cols_;
    std::vector<std::vector<std::string>> cells_; // [row][col]
    QStringList rowCaptions_;
    Validator validator_;
};
