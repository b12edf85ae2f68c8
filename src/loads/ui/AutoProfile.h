#pragma once
// The profile generator: one of nine standard shapes built from one or two parameters.
// Selecting a shape shows its name in the status line and the parameter fields it needs with
// their captions and defaults (reset on every selection). Opening selects the shape chosen
// last, or the first. "Accept" or a double click builds the profile.
#include <QDialog>

#include "engine/DailyProfile.h"

class QLabel;
class QLineEdit;
class QListWidget;

class TAutoProfileForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ParamFields = 2;

    explicit TAutoProfileForm(QWidget *parent = nullptr);

    // Selects a shape by index (0..8) and resets its parameter fields.
    void SelectShape(int shape);
    int SelectedShape() const;
    // The name of the shape chosen last ("" before the first Accept).
    const QString &LastShape() const { return lastShape_; }

    // After Accept: the shape's name and the profile built.
    QString ShapeName() const;
    const TDailyProfile &Generated() const { return generated_; }

    QListWidget *ShapeList() const { return shapes_; }
    QLabel *ParamLabel(int i) const { return labels_[i]; }
    QLineEdit *ParamEdit(int i) const { return edits_[i]; }
    QString StatusText() const;

public slots:
    // Builds the profile and closes with OK; stays open on a parameter that is not a number.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void shapeChanged();

    QListWidget *shapes_;
    QLabel *labels_[ParamFields];
    QLineEdit *edits_[ParamFields];
    QLabel *status_;
    QString lastShape_;
    TDailyProfile generated_{};
};

// The program's one generator.
TAutoProfileForm &AutoProfileForm();
