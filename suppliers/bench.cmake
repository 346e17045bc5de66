# The supplier reads benchmark (bench/suppliers_bench.cpp), included from bench/CMakeLists.txt.
quorvel_bench(suppliers_bench suppliers_bench.cpp)
target_link_libraries(suppliers_bench PRIVATE quorvel_suppliers PkgConfig::ODBC)
