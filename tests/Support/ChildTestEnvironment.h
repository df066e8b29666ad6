#pragma once
// The environment for this test executable started again as a child on one named test: the
// parent's, without the GoogleTest shard the parent runs, which would leave the child's one
// test to another shard and the child nothing to run.

#include <QProcessEnvironment>

namespace KelvarinTests {

inline QProcessEnvironment ChildTestEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"}) {
        environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

} // namespace KelvarinTests
