#pragma once
// The Help and Database commands of the main window: the help and tutorial pages of the
// program folder, "Velquire Direct" (the about box's details mailed to the maker), the home
// page, the about box with its splash setting, and the data files in the text editor.
#include <QObject>
#include <QString>

class TAboutBox;
class TDocumentSession;
struct TDesktopServices;

class THelpCommands : public QObject {
    Q_OBJECT
public:
    THelpCommands(TDocumentSession &session, TDesktopServices &desktop, TAboutBox &about, QObject *parent = nullptr);

    void Contents();
    void Tutorial();
    void Direct();
    void HomePage();
    // The about box, modally; its check box becomes the splash setting.
    void About();
    // Whether the about box is shown as a splash at start-up.
    bool Splash() const { return splash_; }

    // "&Building Materials" and "&Glass Type Editor": the data file in the text editor; a
    // changed glass file reaches the room's glass paths at once.
    void EditMaterials();
    void EditGlassTypes();

private:
    QString programFile(const QString &relative) const;

    TDocumentSession &session_;
    TDesktopServices &desktop_;
    TAboutBox &about_;
    QString supportMail_, homePage_;
    bool splash_ = false;
};
