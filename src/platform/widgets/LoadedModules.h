#pragma once
#include <QList>
#include <QStringList>

// A module (the executable or a shared library) loaded into the process.
struct LoadedModule {
    QString fileName;    // full path as the dynamic loader reports it
    QStringList needed;  // the libraries its dynamic section asks for
};

// The modules of the running process in the order the dynamic loader lists
// them: the executable first, then the shared libraries.
QList<LoadedModule> LoadedModules();
