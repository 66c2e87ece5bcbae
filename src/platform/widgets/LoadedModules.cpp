#include "LoadedModules.h"

#include <QCoreApplication>

#ifdef Q_OS_LINUX
#include <elf.h>
#include <link.h>
#endif

namespace {
#ifdef Q_OS_LINUX
// The DT_NEEDED entries of a module's dynamic section.
QStringList neededLibraries(const dl_phdr_info* info)
{
    QStringList needed;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_DYNAMIC)
            continue;
        const auto* dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        ElfW(Addr) strings = 0;
        for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_STRTAB)
                strings = entry->d_un.d_ptr;
        if (!strings)
            break;
        // The loader relocates the address in place in most modules; in a
        // read-only dynamic section (the kernel's vDSO) it is still relative.
        if (strings < info->dlpi_addr)
            strings += info->dlpi_addr;
        for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_NEEDED)
                needed << QString::fromLocal8Bit(reinterpret_cast<const char*>(strings + entry->d_un.d_val));
        break;
    }
    return needed;
}

int collect(dl_phdr_info* info, size_t, void* data)
{
    auto* modules = static_cast<QList<LoadedModule>*>(data);
    QString name = QString::fromLocal8Bit(info->dlpi_name);
    if (name.isEmpty()) {
        if (!modules->isEmpty())
            return 0;  // nameless entries after the executable have no file
        name = QCoreApplication::applicationFilePath();
    }
    modules->append({name, neededLibraries(info)});
    return 0;
}
#endif
}  // namespace

QList<LoadedModule> LoadedModules()
{
    QList<LoadedModule> modules;
#ifdef Q_OS_LINUX
    dl_iterate_phdr(collect, &modules);
#else
    modules.append({QCoreApplication::applicationFilePath(), {}});
#endif
    return modules;
}
