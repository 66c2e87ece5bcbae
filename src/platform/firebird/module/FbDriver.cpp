// The driver module: its one exported function hands out the driver.

#include "FbConnection.h"

namespace {
class FbDriver final : public dbx::IDriver {
public:
    dbx::IConnection* createConnection() override { return new dbxfb::FbConnection; }
};
}  // namespace

extern "C" __attribute__((visibility("default"))) dbx::IDriver* getSQLDriverINTERBASE()
{
    static FbDriver driver;
    return &driver;
}
