#pragma once
// The program's text editor for its data files (rating files, room classes, construction
// qualities): a plain text window over one file, shown modally.
#include <QDialog>
#include <QString>

class QPlainTextEdit;

class TDataFileEditor : public QDialog
{
    Q_OBJECT
  public:
    explicit TDataFileEditor(QWidget *parent = nullptr);

    // Loads the file (a missing file starts empty and is created by Save). False with a
    // message when it exists but cannot be read.
    bool OpenFile(const QString &path);
    // Writes the text atomically; false with "Error saving file" and the reason.
    bool Save();
    bool IsModified() const;
    bool Saved() const { return saved_; }
    QPlainTextEdit *Editor() const { return edit_; }

  public slots:
    // Closing with unsaved changes asks whether to save them.
    void reject() override;

  private:
    QPlainTextEdit *edit_;
    QString path_;
    bool saved_ = false;
};

// Opens a data file in the editor, modally. True when the file was saved.
bool EditDataFile(QWidget *parent, const QString &path);
