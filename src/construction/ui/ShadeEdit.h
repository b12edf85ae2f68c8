#pragma once
// The shading coefficient selector ("Shading Coefficient Selector"): the tree of shading
// devices of ShadingCoeff.dat, a status bar with the selected node's text and the
// coefficient field ("%0.2f", 0.1 to 1). Choosing a node that carries a coefficient puts
// it into the field; the coefficient can also be typed.
#include <QDialog>
#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TFmtEdit;

class TShadeEditForm : public QDialog {
    Q_OBJECT
public:
    // The tree is read from ShadingCoeff.dat of the shared data folder (empty when missing).
    explicit TShadeEditForm(QWidget *parent = nullptr);

    // Shows the selector modally with `start` in the field: the field's value on "Accept",
    // nothing on "Cancel".
    static std::optional<double> Execute(double start, QWidget *parent = nullptr);

    void SetCoefficient(double sc);
    double Coefficient() const;
    // The tree of shading devices, one node per line of the file.
    QTreeWidget *Tree() const { return tree_; }
    QString StatusText() const;

private:
    void nodeChosen(QTreeWidgetItem *item);

    QTreeWidget *tree_;
    TFmtEdit *edSC;
    QLabel *status_;
};
