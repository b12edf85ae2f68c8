#pragma once
// The in-place cell editor of the grids: typed characters are filtered by the cell's
// format, with a beep for a refused one.
#include <QLineEdit>
#include <string>

// The decimal separator of the user's locale ('.' or ',').
char LocalDecimalPoint();
// A typed number in the form the number cleaning reads (a decimal comma of the locale
// becomes the point; see DecimalPointText).
std::string LocalNumberEntry(const QString &typed);
// Whether a typed character is taken for a format, the locale's decimal comma included.
bool AcceptsTypedChar(const std::string &format, QChar ch);

class TFormatCellEdit : public QLineEdit {
public:
    TFormatCellEdit(std::string format, QWidget *parent) : QLineEdit(parent), format_(std::move(format)) {}
    // The text typed, read for the locale (what the grids take).
    QString Entry() const { return QString::fromStdString(LocalNumberEntry(text())); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::string format_;
};
