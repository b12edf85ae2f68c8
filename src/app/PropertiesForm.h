#pragma once
// "Properties": the project properties of the open room. Page "Project": name, number,
// description, author, company and date; page "General": facts of the room data file (hidden
// when there is no file or it cannot be found). "Keep as default" stores name, number,
// author and company as the defaults of new rooms when accepted.
//
// The dialog edits a copy: Cancel leaves the properties as they were.
#include <QDialog>
#include <QString>
#include <optional>

#include "document/ProjectProperties.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TSettingsStore;

class TPropertiesForm : public QDialog {
    Q_OBJECT
public:
    TPropertiesForm(const TProjectProperties &properties, const QString &file, QWidget *parent = nullptr);

    // The properties as the fields hold them.
    TProjectProperties Properties() const;
    bool KeepAsDefault() const;

    // Shows the dialog modally; the edited properties on "Accept" (the defaults stored in
    // `store` when "Keep as default" is ticked), none on Cancel.
    static std::optional<TProjectProperties> Edit(const TProjectProperties &properties, const QString &file,
                                                  QWidget *parent, TSettingsStore &store);

private:
    void addGeneralPage(const QString &file);

    TProjectProperties original_;
    QTabWidget *pages_;
    QLineEdit *edProjectName_;
    QLineEdit *edProjectNumber_;
    QPlainTextEdit *edDescription_;
    QLineEdit *edAuthor_;
    QLineEdit *edCompany_;
    QDateEdit *edDate_;
    QCheckBox *keepDefault_;
};

// The room data file's facts as the "General" page shows them ("%0.2f KB (%d bytes)").
QString FileSizeText(qint64 bytes);
