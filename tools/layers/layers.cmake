# The core's layers, lowest first, and the folders each is built from. A layer
# may include and call its own folders and those of the layers below it, never
# those above; nothing in the core includes the GUI, the network or the tools.
# Read by the top-level CMakeLists.txt (one library per layer) and by check.cmake.
set(QBL_LAYERS engine forms files editor interview review efile print planner)
# The platform's interface (platform/platform.*) is the engine's: every layer
# talks to the platform through it.
set(QBL_LAYER_DIRS_engine engine platform/platform)
set(QBL_LAYER_DIRS_forms forms MJ)
foreach(layer files editor interview review efile print planner)
  set(QBL_LAYER_DIRS_${layer} ${layer})
endforeach()
# Folders outside the core that no layer includes.
set(QBL_OUTSIDE_CORE ui net platform tools tests bench)
