#include "ProjectWindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QObject>

#include "Main.h"
#include "ProjectForm.h"
#include "PropertiesForm.h"
#include "loads/ui/DocCommands.h"
#include "services/Settings.h"

namespace {

// Asks the project window before the main window closes; a cancel keeps the program open.
class TCloseGuard : public QObject {
public:
    TCloseGuard(TMainForm &main, TkvProjectForm &form) : QObject(&form), main_(main), form_(form) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &main_ && event->type() == QEvent::Close && !main_.Solves().IsSolving() && !form_.CheckSaved()) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    TMainForm &main_;
    TkvProjectForm &form_;
};

bool sameFile(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

} // namespace

TkvProjectForm &ProjectWindow(TMainForm &main)
{
    if (auto *form = main.findChild<TkvProjectForm *>(QStringLiteral("kvProjectForm"), Qt::FindDirectChildrenOnly))
        return *form;
    auto *form = new TkvProjectForm(&main);
    form->DefaultName = [&main] { return QString::fromStdString(main.Document().Properties.Name); };
    form->Project().Clear(form->DefaultName().toStdString());
    form->Project().MarkChanged(false);
    form->OpenRoom = [&main](const QString &file) {
        const QString current = QString::fromStdString(main.Document().FileName().string());
        if (!sameFile(file, current)) {
            main.CommitPendingEdit();
            if (!main.Files().CheckSaved())
                return;
            main.Files().OpenFile(file);
        }
        main.raise();
        main.activateWindow();
    };
    main.installEventFilter(new TCloseGuard(main, *form));
    form->Refresh();
    return *form;
}

void AddRoomToProjectWindow(TMainForm &main)
{
    main.CommitPendingEdit();
    ProjectWindow(main).AddRoom(main.Document());
}

void ShowProjectWindow(TMainForm &main)
{
    TkvProjectForm &form = ProjectWindow(main);
    form.Refresh();
    form.show();
    form.raise();
    form.activateWindow();
}

void EditProjectProperties(TMainForm &main)
{
    main.CommitPendingEdit();
    TRoomDocument &doc = main.Document();
    const std::optional<TProjectProperties> edited = TPropertiesForm::Edit(
        doc.Properties, QString::fromStdString(doc.FileName().string()), &main, TSettingsStore::Program());
    if (!edited || *edited == doc.Properties)
        return;
    main.Session().Push(new TValueCommand<TProjectProperties>(
        main.Session(), QObject::tr("Project properties"), TDocChange::Properties, midNone,
        [&doc] { return doc.Properties; }, [&doc](const TProjectProperties &p) { doc.Properties = p; }, *edited));
}
