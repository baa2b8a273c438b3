# Sources of render/.
list(APPEND BISKOTA_RENDER_SOURCES
)
