// kelvorin: the desktop program.
#include <QApplication>
#include <QIcon>
#include <exception>

#include "GuiMessageSink.h"
#include "KelvorinVersion.h"
#include "Main.h"
#include "services/DataFolders.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kelvorin");
    QApplication::setApplicationDisplayName("Kelvorin " KELVORIN_VERSION); // ends the window titles
    QApplication::setApplicationVersion(KELVORIN_VERSION);
    QApplication::setOrganizationName("Velquire");
    QApplication::setDesktopFileName("kelvorin"); // the installed kelvorin.desktop
    QIcon icon;
    icon.addFile(":/icons/kelvorin-48.png");
    icon.addFile(":/icons/kelvorin-256.png");
    QApplication::setWindowIcon(icon);

    TGuiMessageSink sink;
    SetMessageSink(&sink);
    try {
        InitDataFolders("Kelvorin");
        TMainForm main;
        // All parameters, joined with single blanks, name a room data file to open (a path
        // with blanks may arrive split).
        main.SetStartupArguments(QApplication::arguments().mid(1));
        main.show();
        const int rc = app.exec();
        SetMessageSink(nullptr);
        return rc;
    } catch (const std::exception &e) {
        SetMessageSink(nullptr);
        ShowError(std::string("Kelvorin stopped: ") + e.what());
        return 1;
    }
}
