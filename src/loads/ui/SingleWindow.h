#pragma once
// The program's one instance of a window that is made once and reused (viewer, pickers,
// editors): made on first use, freed when the application object goes.
#include <QCoreApplication>
#include <QPointer>

template <class T> T &SingleWindow()
{
    static QPointer<T> window;
    if (!window) {
        window = new T;
        qAddPostRoutine([] { delete window.data(); });
    }
    return *window;
}
