# The local SDK's tests: the game's bridge over the local SDK (test_localsdk).
km_add_test_dir(${CMAKE_CURRENT_LIST_DIR} test_localsdk "${KM_GAME_WHOLE};km_localsdk")
