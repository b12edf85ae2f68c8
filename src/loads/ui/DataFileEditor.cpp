#include "loads/ui/DataFileEditor.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "services/IniFile.h"
#include "services/Messages.h"
#include "units/ui/WindowGeometry.h"

TDataFileEditor::TDataFileEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName("DataFileEditor");
    resize(640, 480);
    TrackPlacement(*this);
    edit_ = new QPlainTextEdit(this);
    edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, this);
    connect(buttons->button(QDialogButtonBox::Save), &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &TDataFileEditor::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
}

bool TDataFileEditor::OpenFile(const QString &path)
{
    path_ = path;
    saved_ = false;
    setWindowTitle(QFileInfo(path).fileName());
    std::string bytes;
    const std::filesystem::path file(path.toStdString());
    if (std::filesystem::exists(file) && !ReadWholeFile(file, bytes)) {
        ShowError("Cannot read " + path.toStdString());
        return false;
    }
    edit_->setPlainText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    edit_->document()->setModified(false);
    return true;
}

bool TDataFileEditor::IsModified() const
{
    return edit_->document()->isModified();
}

bool TDataFileEditor::Save()
{
    const std::string reason = WriteFileAtomically(path_.toStdString(), edit_->toPlainText().toStdString());
    if (!reason.empty()) {
        ShowError("Error saving file\n" + path_.toStdString() + "\n" + reason);
        return false;
    }
    edit_->document()->setModified(false);
    saved_ = true;
    return true;
}

void TDataFileEditor::reject()
{
    if (IsModified()) {
        const TAnswer a = AskUser("Save changes to " + QFileInfo(path_).fileName().toStdString() + "?",
                                  TQuestion::YesNoCancel, TAnswer::Cancel);
        if (a == TAnswer::Cancel || (a == TAnswer::Yes && !Save()))
            return;
    }
    QDialog::reject();
}

bool EditDataFile(QWidget *parent, const QString &path)
{
    TDataFileEditor editor(parent);
    if (!editor.OpenFile(path))
        return false;
    editor.exec();
    return editor.Saved();
}
