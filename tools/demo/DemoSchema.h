#pragma once
#include <QString>

// The accounting schema of the test fixtures, embedded at build time.
QString DemoSchemaText();
