# The labels benchmark (bench/labels_bench.cpp), included from bench/CMakeLists.txt.
quorvel_bench(labels_bench labels_bench.cpp)
target_link_libraries(labels_bench PRIVATE quorvel_labels Qt6::Gui PkgConfig::ODBC)
