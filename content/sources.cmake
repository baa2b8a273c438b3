# Sources of content/.
list(APPEND BISKOTA_CONTENT_SOURCES
)
