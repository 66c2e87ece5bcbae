/*
 * Helpers that drop root to the nobody id, name the resulting user, open files and folders for
 * every user, and build the start-up refusal text.
 */
#include "Unprivileged.h"

#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {
constexpr uid_t kNobody = 65534;

constexpr QFileDevice::Permissions kEveryUser = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther;
}  // namespace

bool BecomeUnprivileged()
{
    // Groups and gid are dropped before the uid, since after setuid the process can no longer
    // change them. A non-root process gets true unchanged.
    return ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

QString UnprivilegedUserName()
{
    // Nobody's name when root, the caller's own otherwise; empty when the id has no passwd entry.
    const passwd* user = ::getpwuid(::geteuid() == 0 ? kNobody : ::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

bool OpenToEveryUser(const QString& folder)
{
    return QFile::setPermissions(folder, kEveryUser);
}

bool CopyForEveryUser(const QString& source, const QString& target)
{
    // Removed first, since QFile::copy does not overwrite an existing target.
    QFile::remove(target);
    return QFile::copy(source, target) && QFile::setPermissions(target, kEveryUser);
}

QString RefusedAccessText(const QString& path, bool lockFolder)
{
    // The wording for the lock folder or the database, the path and the user name fill the
    // placeholders.
    return QString::fromUtf8(
               "Sem permissão de acesso %1 (%2) !!!\r\rO usuário %3 precisa de permissão de leitura "
               "e escrita %4.\r\rSOLUÇÃO:\rO administrador do sistema deve dar essa permissão ao "
               "usuário (%5) ou, para vários usuários na mesma Base de Dados, usar um servidor "
               "Firebird (chave Servidor do KORV.INI).\r\rO Sistema será finalizado.")
        .arg(
            QString::fromUtf8(lockFolder ? "à pasta de bloqueios do Firebird" : "à Base de Dados do sistema"), path,
            UnprivilegedUserName(),
            QString::fromUtf8(lockFolder ? "nessa pasta para abrir a Base de Dados neste computador" : "nesse arquivo"),
            QString::fromUtf8(lockFolder ? "incluindo-o no grupo firebird, dono da pasta"
                                         : "por exemplo, pelo grupo firebird"));
}
