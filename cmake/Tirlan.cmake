# Settings shared by every target of the project.

find_package(Threads REQUIRED)

# Faults of the floating-point unit are turned into C++ exceptions by a signal
# handler, so any instruction may throw: every target is built for that.
# No reassociation or contraction: sums must give the same doubles everywhere.
add_compile_options(-Wall -Wextra -fnon-call-exceptions -fno-fast-math -ffp-contract=off
                    -fno-math-errno)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

if(TIRLAN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TIRLAN_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(TIRLAN_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Gui Svg WebEngineWidgets Test)
  # Folders with Qt code switch on CMAKE_AUTOMOC / CMAKE_AUTORCC for themselves.
endif()

find_package(GTest REQUIRED)
include(GoogleTest)

# What a target may include: its own folder and the folders of the libraries
# it links, directly or not. Each target gets a folder of links to just these,
# as its include path, so an include from a folder it may not use fails to
# compile instead of surfacing at link time, or never.
function(tirlan_include_view target)
  file(RELATIVE_PATH own ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(folders ${own})
  foreach(library ${ARGN})
    if(TARGET ${library})
      get_target_property(seen ${library} TIRLAN_FOLDERS)
      if(seen)
        list(APPEND folders ${seen})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_target_properties(${target} PROPERTIES TIRLAN_FOLDERS "${folders}")
  set(view ${CMAKE_BINARY_DIR}/include-views/${target})
  foreach(folder ${folders})
    get_filename_component(parent ${view}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${view})
endfunction()

# A static library made of every source file in the calling folder.
function(tirlan_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.S)
  add_library(${name} STATIC ${sources})
  tirlan_include_view(${name} ${ARGN})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# One GoogleTest binary per test folder, made of every source file in it.
# Tests run with the offscreen Qt platform.
function(tirlan_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest)
  # Callers add GTest::gtest_main, or tirlan_qt_test_main for widget tests.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    # One variable only: the discovery script splits a list-valued ENVIRONMENT.
    # The sanitizer options come from the environment `make test-sanitize` sets.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Adds the folders that have a CMakeLists.txt (a subsystem appears once it has sources).
function(tirlan_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
