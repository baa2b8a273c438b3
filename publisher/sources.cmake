# Sources of publisher/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  publisher/adss.cpp
  publisher/bao_xiang_1218.cpp
  publisher/bao_xiang_click.cpp
  publisher/email_manager.cpp
  publisher/home_src.cpp
  publisher/hw_zhu_xiao.cpp
  publisher/more_game_manager.cpp
  publisher/policy_manager.cpp
  publisher/publisher_control.cpp
  publisher/show_ad.cpp
  publisher/vivo_start.cpp
  publisher/zapr_data_service.cpp
  publisher/zapr_manager.cpp
  publisher/zapr_ui_utils.cpp
)
