#pragma once
// Code a test runs as a user without the test's rights: nobody when the
// tests run as root, whom permissions do not stop, the user himself
// otherwise. The build folder may lie where only its owner may go (a
// checkout in a folder of mode 0700, root's home), so what such code needs
// from it is copied first into a folder of the test's own that every user
// may reach.

#include <QString>

// Makes the calling process nobody, without supplementary groups, when it
// runs as root; false when that failed. System calls only: safe in a child
// between fork and exec.
bool BecomeUnprivileged();

// The name of the user BecomeUnprivileged leaves the process as.
QString UnprivilegedUserName();

// Opens `folder` for every user to enter and read, for its owner to write.
bool OpenToEveryUser(const QString& folder);

// Copies `source` to `target`, replacing what is there, for every user to
// read and run.
bool CopyForEveryUser(const QString& source, const QString& target);

// What the start-up tells the unprivileged user who may not open the
// database `database`, or, with `lockFolder`, the engine's lock folder.
QString RefusedAccessText(const QString& path, bool lockFolder);
