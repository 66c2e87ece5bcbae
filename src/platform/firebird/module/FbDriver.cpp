// The driver module: its one exported function hands out the driver.

#include "FbClient.h"
#include "FbConnection.h"

namespace {
class FbDriver final : public dbx::IDriver {
public:
    std::unique_ptr<dbx::IConnection> createConnection() override { return std::make_unique<dbxfb::FbConnection>(); }
    void shutdown() override { dbxfb::shutdownClients(); }
};
}  // namespace

extern "C" __attribute__((visibility("default"))) dbx::IDriver* getSQLDriverINTERBASE()
{
    static FbDriver driver;
    return &driver;
}
