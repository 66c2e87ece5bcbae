#pragma once
#include <QString>

#include "KorvError.h"

// Error of the configuration routines: an INI file that cannot be written, a
// family folder that cannot be created, a folder code with a bad year. The
// message is the text shown to the user.
class ConfigError : public KorvError {
public:
    using KorvError::KorvError;
};

// A Windows-style INI file (the family's KORV.INI). Section and key names are
// matched without regard to case; a missing file, section or key reads as the
// default. Values are read as Windows reads them: blanks around the value are
// dropped, and a value enclosed in matching quotes (" or ') loses the quotes,
// which is how a value made of blanks is written.
//
// Nothing is kept between calls: every read loads the file again, every write
// loads it, changes that one key and writes it back, so a change made by
// another program is seen by the next call. A write changes the value of one
// line (or adds one line, or a section at the end) and leaves every other byte
// of the file as it was: comments, blank lines, spacing, order, line endings.
//
// The family's files come from Windows: the bytes are Windows-1252 text, or
// UTF-8 when the file starts with a UTF-8 byte order mark.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    QString fileName() const { return fileName_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;

    // Throws ConfigError when the file cannot be read back or written; its
    // message tells the user why (what to do when this user may not write
    // the file or its folder), the system's reason last.
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    QString fileName_;
};
